/*
 * Turns calls from the game into one-parameter usage events and passes them to an analytics SDK
 * and an attribution SDK, either of which may be null. Awake reads the settings, picks the SDKs,
 * hooks callbacks into the progress store and the play field, and then counts this start of the
 * game. The report methods build strings and end in Send, which drops them while the off switch is
 * set. The milestone methods keep their counts in UserData, so the counts outlast the reporter,
 * and send an event only when a count reaches a fixed value. The static `instance` ties the
 * callbacks to the reporter that woke last.
 */
#include "services/statistic_data.h"

#include "config/game_config.h"
#include "game/play_links.h"
#include "platform/ads/service_settings.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "progress/user_data.h"
#include "ui/ui_manager.h"

namespace {
std::string Num(int n) { return std::to_string(n); }
}  // namespace

// ------------------------------------------------------------------------------------------ start

void StatisticData::Awake() {
  // A reporter that wakes later takes this over, and the callbacks follow it because they look
  // `instance` up when they run.
  instance = this;
  appKey = eng::ads::ServiceSetting("attribution.key", "PIXELSHOT_ATTRIBUTION_KEY");
  appID_Android = eng::ads::ServiceSetting("attribution.app_id", "PIXELSHOT_ATTRIBUTION_APP_ID");
  appID_IOS = eng::ads::ServiceSetting("attribution.app_id.ios", "PIXELSHOT_ATTRIBUTION_APP_ID_IOS");
  off_ = eng::ads::ServiceSwitch(kPrefAnalyticsOff, kEnvAnalyticsOff);
  // A pointer set before Awake is kept, so a caller can supply its own SDK. The result may still
  // be null, which the sending methods test for.
  if (!analytics) analytics = eng::ads::AnalyticsSdk::Current();
  if (!attribution) attribution = eng::ads::AttributionSdk::Current();

  // The switch is tested first, so when it is on at start the attribution SDK is neither
  // initialised nor started. Start runs only once Init has accepted the key and the app
  // identifier.
  if (off_) {
    eng::Log::Write("StatisticData: analytics is switched off; no usage event is sent");
  } else if (attribution && attribution->Init(appKey, appID_Android)) {
    attribution->Start();
    attributionStarted_ = true;
  }
  InstallLinks();
  // This comes last because a milestone reached here is sent at once, which needs the switch and
  // both SDK pointers to be settled.
  FreshData();
}

void StatisticData::OnDestroy() {
  // A reporter that has been replaced leaves without touching the links, since they now serve its
  // successor.
  if (instance != this) return;
  RemoveLinks();
  instance = nullptr;
}

// Where the progress store and the play field report (the screens, above, call the reporter itself).
// Each link goes through `instance`, so a link left behind by an old reporter does nothing.
void StatisticData::InstallLinks() {
  UserDataLinks& store = UserDataLinks::Get();
  store.OnStatistic_GetEquip = [](int id) {
    if (instance) instance->OnStatistic_GetEquip(id);
  };
  store.OnStatistic_EveryDay_GetGold = [](const std::string& num, const std::string& name) {
    if (instance) instance->OnStatistic_EveryDay_GetGold(num, name);
  };
  store.OnStatistic_EveryDay_SubGold = [](const std::string& num, const std::string& name) {
    if (instance) instance->OnStatistic_EveryDay_SubGold(num, name);
  };
  store.OnStatistic_EveryDay_LevelNum = [](int sum) {
    if (instance) instance->OnStatistic_EveryDay_LevelNum(sum);
  };
  store.OnStatistic_NewbieGuide = [](int step) {
    if (instance) instance->OnStatistic_NewbieGuide(step);
  };

  PlayLinks& links = PlayLinks::Get();
  links.OnStatistic_ChallengeGame_Start = [] {
    if (instance) instance->OnStatistic_ChallengeGame_Start();
  };
  links.OnStatistic_ChallengeGame_Win = [] {
    if (instance) instance->OnStatistic_ChallengeGame_Win();
  };
  links.OnStatistic_ChallengeGame_ChallengeWin = [] {
    if (instance) instance->OnStatistic_ChallengeGame_ChallengeWin();
  };
}

// Keep this list matched to InstallLinks: five links in the progress store and three in the play
// field.
void StatisticData::RemoveLinks() {
  UserDataLinks& store = UserDataLinks::Get();
  store.OnStatistic_GetEquip = nullptr;
  store.OnStatistic_EveryDay_GetGold = nullptr;
  store.OnStatistic_EveryDay_SubGold = nullptr;
  store.OnStatistic_EveryDay_LevelNum = nullptr;
  store.OnStatistic_NewbieGuide = nullptr;
  PlayLinks& links = PlayLinks::Get();
  links.OnStatistic_ChallengeGame_Start = nullptr;
  links.OnStatistic_ChallengeGame_Win = nullptr;
  links.OnStatistic_ChallengeGame_ChallengeWin = nullptr;
}

// ---------------------------------------------------------------------------------------- sending

void StatisticData::OnAddAttributionData(const std::string& eventName, const std::string& parameterName,
                                         const std::string& info) {
  // The switch is tested here as well as in Send because this method is public and can be called
  // directly.
  if (off_ || !attribution) return;
  attribution->SendEvent(eventName, {{parameterName, info}});
}

void StatisticData::Send(const std::string& event, const std::string& parameter, const std::string& value) {
  if (off_) return;
  if (analytics) analytics->LogEvent(event, parameter, value);
  OnAddAttributionData(event, parameter, value);
}

// ---------------------------------------------------------------------------------------- reports

void StatisticData::OnStatistic_GameLevel(int level) { OnStatistic_Event("GameLevel", "level_" + Num(level)); }
// Reports made through OnStatistic_Event share the event name "Event"; the group becomes the
// parameter and the detail its value. OnStatistic_OnClick("Shop") sends Event, OnClick, Shop.
void StatisticData::OnStatistic_OnClick(const std::string& _name) { OnStatistic_Event("OnClick", _name); }
void StatisticData::OnStatistic_GoldLotto() { OnStatistic_Event("Lotton", "Gold"); }
void StatisticData::OnStatistic_KeyLotto() { OnStatistic_Event("Lotton", "key"); }
void StatisticData::OnStatistic_GetEquip(int id) { OnStatistic_Event("GetEquip", "Equip_" + Num(id)); }
// The source name says where the gold came from; only the amount is sent.
void StatisticData::OnStatistic_EveryDay_GetGold(const std::string& num, const std::string&) {
  // The value carries the fixed prefix "name_", so an amount of "50" is sent as "name_50".
  OnStatistic_Event("EveryDay_GetGold", "name_" + num);
}
void StatisticData::OnStatistic_EveryDay_SubGold(const std::string& num, const std::string&) {
  OnStatistic_Event("EveryDay_SubGold", "name_" + num);
}
void StatisticData::OnStatistic_EveryDay_LevelNum(int sum) {
  OnStatistic_Event("EveryDay_LevelNum", "Sum_" + Num(sum));
}
void StatisticData::OnStatistic_ChallengeGame_Start() { OnStatistic_Event("ChallengeGame", "Start"); }
void StatisticData::OnStatistic_ChallengeGame_Win() { OnStatistic_Event("ChallengeGame", "Win"); }
void StatisticData::OnStatistic_ChallengeGame_ChallengeWin() { OnStatistic_Event("ChallengeGame", "ChallengeWin"); }
void StatisticData::OnStatistic_ChallengeGame_Relive(int mapId, int curId) {
  // Map first, then the current id: mapId 3 and curId 7 give "Relive_3_7".
  OnStatistic_Event("ChallengeGame", "Relive_" + Num(mapId) + "_" + Num(curId));
}
void StatisticData::OnStatistic_ChallengeGame_OpenGift() { OnStatistic_Event("ChallengeGame", "OpenGift"); }
void StatisticData::OnStatistic_ChallengeGame_GetWeapon(int id, int giftID) {
  // An event holds a single parameter, so the weapon and the gift go out as two events in a row.
  OnStatistic_Event("ChallengeGame_GetWeapon", "Weapon_" + Num(id));
  OnStatistic_Event("ChallengeGame_GetWeapon", "Gift_" + Num(giftID));
}
void StatisticData::OnStatistic_OpenUI_ChallengeGift() { Send("OpenUI", "UI_ChallengeGift", "1"); }
void StatisticData::OnStatistic_NewbieGuide(int step) { Send("NewbieGuide", "NewPlayer", "Step_" + Num(step)); }
void StatisticData::OnStatistic_ShowRewardAdSum(const std::string& name) {
  Send("Analytics_Data", "Show_Ad_Btn", name);
}
// The advert's name is the parameter here and "1" only fills the value; the interstitial failures
// below put the name in the value instead.
void StatisticData::OnStatistic_RewardAd_Show(const std::string& name) { Send("Advert_Show", name, "1"); }
void StatisticData::OnStatistic_RewardAd_PlayComplete(const std::string& name) {
  Send("Advert_Reward", name, "1");
  // The daily count is raised after the reward event, so a video that reaches a milestone sends
  // two events, the milestone second.
  OnStatistic_EveryDay_RewardAdvert();
}
void StatisticData::OnStatistic_RewardAd_FailShow(const std::string& name) { Send("Advert_FailShow", name, "1"); }
void StatisticData::OnStatistic_Interstitial() { Send("Interstitial", "Interstitial", "1"); }
void StatisticData::OnStatistic_Interstitial_FailLoad(const std::string& name) {
  Send("Interstitial_FailLoad", "Interstitial", name);
}
void StatisticData::OnStatistic_Interstitial_FailShow(const std::string& name) {
  Send("Interstitial_FailShow", "Interstitial", name);
}
void StatisticData::OnStatistic_OnClickButton(const std::string& _ButtonName) {
  // The screen is read at the moment of the report. With recent level 3, a screen named "Home" and
  // a button named "Play", the value is "3_Home_Play".
  const std::string screen = ScreenIdName(UIManager::CurUIID());
  Send("OnClickButton", "NewPlayer", Num(UserData::GetRecentLevel()) + "_" + screen + "_" + _ButtonName);
}
void StatisticData::OnStatistic_StartGame() { OnStatistic_Event("Game", "Start"); }
void StatisticData::OnStatistic_FirstEvent(const std::string& name) { OnStatistic_Event("FirstEvent", name); }
void StatisticData::OnStatistic_ChallengeGame_Fail() { OnStatistic_Event("ChallengeGame", "Fail"); }
void StatisticData::OnStatistic_ChallengeGame_ChallengeFail() { OnStatistic_Event("ChallengeGame", "ChallengeFail"); }
void StatisticData::OnStatistic_OpenUI_Relive() { Send("OpenUI", "UI_Relive", "1"); }
void StatisticData::OnStatistic_RewardInterstitial(const std::string& name) {
  Send("Interstitial", "RewardInterstitial", name);
}
void StatisticData::OnStatistic_BannerView() { Send("BannerView", "BannerView", "1"); }

// ------------------------------------------------------------------------------------- milestones

void StatisticData::FreshData() {
  if (!UserData::IsPassNamedDay("Statistic")) {
    OnStatistic_EveryDay_LoginGameNum();
    return;
  }
  OnStatistic_LoginGameDayNum();
  // The day is marked after the test above, so later starts on the same day take the other branch
  // and leave the day count alone.
  UserData::SetNamedDay("Statistic");
}

// The third day on which the game was started.
void StatisticData::OnStatistic_LoginGameDayNum() {
  const int n = UserData::GetLoginGameDayNum();
  UserData::SetLoginGameDayNum(n + 1);
  // `n` is the count before this start: reading 2 means 3 has just been stored, and
  // "LoginGameDayNum_3" is sent. The next day reads 3, so the event does not repeat.
  if (n == 2) Send("LoginGameDayNum_" + Num(3), "LoginGameDayNum", "1");
}

// The third start within one day (the day's first start goes through the day count instead).
void StatisticData::OnStatistic_EveryDay_LoginGameNum() {
  const int n = UserData::GetEveryDay_LoginGameNum();
  // The count is stored before the switch is consulted in Send, so it goes on rising while
  // analytics is off.
  UserData::SetEveryDay_LoginGameNum(n + 1);
  if (n == 2) Send("EveryDay_LoginGameNum_" + Num(3), "EveryDay_LoginGameNum", "1");
}

// The third and the fifth rewarded video watched to the end within one day.
void StatisticData::OnStatistic_EveryDay_RewardAdvert() {
  const int n = UserData::GetEveryDay_RewardAdvert();
  UserData::SetEveryDay_RewardAdvert(n + 1);
  // The name carries the new count: `n` of 2 sends "EveryDay_RewardAdvert_3", 4 sends
  // "EveryDay_RewardAdvert_5", and 3 sends nothing.
  if (n == 2 || n == 4) Send("EveryDay_RewardAdvert_" + Num(n + 1), "EveryDay_RewardAdvert", "1");
}

// ----------------------------------------------------------------------------------------- clicks

void StatisticData::OnClickButton() {
  if (!GameConfig::isNewPlayer) return;
  // Cleared on each pass, so `followed` holds an object only in a frame where the button went
  // down.
  followed = nullptr;
  obj_2 = nullptr;
  if (eng::Input::GetMouseButtonDown(0)) {
    followed = ClickObject();
    // The hit object is tried first and then its direct parent, so a press on a label inside a
    // button is reported under the button's name. Higher ancestors are not searched.
    if (eng::GameObject* o = followed.get()) {
      if (o->GetComponent<eng::Button>())
        OnStatistic_OnClickButton(o->name());
      else if (o->parent() && o->parent()->GetComponent<eng::Button>())
        OnStatistic_OnClickButton(o->parent()->name());
    }
  }
  // Tested after the report, so a press in the frame that first sees level 6 is still sent. From
  // then on the method returns at its first line.
  if (UserData::GetRecentLevel() > 5) GameConfig::isNewPlayer = false;
}

eng::GameObject* StatisticData::ClickObject() {
  eng::Vec2 at{0, 0};
  if (eng::Input::touchCount() > 0) at = eng::Input::GetTouch(0).position;
  auto hits = eng::EventSystem::RaycastAll(at);
  // Only the first hit counts; a press over nothing gives null, which the caller skips.
  return hits.empty() ? nullptr : hits.front().gameObject;
}
