#pragma once
// The game's analytics reporter: one operation per kind of usage event. Every report is one event
// name with one parameter (a name and a text value), sent in the same shape to the analytics SDK and
// then to the attribution SDK. The reporter also counts days played, starts within a day and
// rewarded videos watched within a day in the progress store, and reports when a count reaches a
// milestone.
//
// Settings (environment variable first, then the settings store, read when the reporter starts;
// never logged): the attribution developer key "attribution.key" / PIXELSHOT_ATTRIBUTION_KEY, the app
// identifier "attribution.app_id" / PIXELSHOT_ATTRIBUTION_APP_ID, the second platform's store
// identifier "attribution.app_id.ios" / PIXELSHOT_ATTRIBUTION_APP_ID_IOS (unused), and the switch
// "analytics.off" / PIXELSHOT_ANALYTICS_OFF: 1 sends nothing to either SDK (the counters still count).
#include <string>

#include "platform/ads/telemetry.h"
#include "platform/scene/scene.h"

class StatisticData : public eng::Component {
  ENG_COMPONENT(StatisticData)

 public:
  static constexpr const char* kPrefAnalyticsOff = "analytics.off";
  static constexpr const char* kEnvAnalyticsOff = "PIXELSHOT_ANALYTICS_OFF";

  static inline StatisticData* instance = nullptr;

  // The attribution SDK's developer key and app identifiers, from the settings.
  std::string appKey;
  std::string appID_Android;
  std::string appID_IOS;
  // Scene objects touched by the click tracking.
  eng::Ref<eng::GameObject> followed, obj_2;

  // The SDKs reported to; when empty at start, the ones installed in the engine layer.
  eng::ads::AnalyticsSdk* analytics = nullptr;
  eng::ads::AttributionSdk* attribution = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // ------------------------------------------------------------------------------- sending
  void OnAddAttributionData(const std::string& eventName, const std::string& parameterName, const std::string& info);
  // The analytics event and then the attribution event, with the same triple.
  void Send(const std::string& event, const std::string& parameter, const std::string& value);
  void OnStatistic_Event(const std::string& name_1, const std::string& name_2) { Send("Event", name_1, name_2); }

  // ------------------------------------------------------------------------------- reports
  void OnStatistic_GameLevel(int level);
  void OnStatistic_OnClick(const std::string& _name);
  void OnStatistic_GoldLotto();
  void OnStatistic_KeyLotto();
  void OnStatistic_GetEquip(int id);
  void OnStatistic_EveryDay_GetGold(const std::string& num, const std::string& name);
  void OnStatistic_EveryDay_SubGold(const std::string& num, const std::string& name);
  void OnStatistic_EveryDay_LevelNum(int sum);
  void OnStatistic_ChallengeGame_Start();
  void OnStatistic_ChallengeGame_Win();
  void OnStatistic_ChallengeGame_ChallengeWin();
  void OnStatistic_ChallengeGame_Relive(int mapId, int curId);
  void OnStatistic_ChallengeGame_OpenGift();
  void OnStatistic_ChallengeGame_GetWeapon(int id, int giftID);
  void OnStatistic_OpenUI_ChallengeGift();
  void OnStatistic_NewbieGuide(int step);
  void OnStatistic_ShowRewardAdSum(const std::string& name);
  void OnStatistic_RewardAd_Show(const std::string& name);
  void OnStatistic_RewardAd_PlayComplete(const std::string& name);
  void OnStatistic_RewardAd_FailShow(const std::string& name);
  void OnStatistic_Interstitial();
  void OnStatistic_Interstitial_FailLoad(const std::string& name);
  void OnStatistic_Interstitial_FailShow(const std::string& name);
  void OnStatistic_OnClickButton(const std::string& _ButtonName);
  void OnStatistic_LoginGameDayNum();
  void OnStatistic_EveryDay_LoginGameNum();
  void OnStatistic_EveryDay_RewardAdvert();
  void OnStatistic_StartGame();
  void OnStatistic_FirstEvent(const std::string& name);
  void OnStatistic_ChallengeGame_Fail();
  void OnStatistic_ChallengeGame_ChallengeFail();
  void OnStatistic_OpenUI_Relive();
  void OnStatistic_RewardInterstitial(const std::string& name);
  void OnStatistic_BannerView();

  // ------------------------------------------------------------------- counters and clicks
  // Once per start of the game: the day count or the start count of the day.
  void FreshData();
  // One frame of click tracking for new players. Nothing calls it: the reporter's frame is empty.
  void OnClickButton();
  // The object under the first touch (the origin when there is none), or null.
  eng::GameObject* ClickObject();

  bool analyticsOff() const { return off_; }
  void SetAnalyticsOff(bool off) { off_ = off; }
  bool attributionStarted() const { return attributionStarted_; }

 private:
  void InstallLinks();
  void RemoveLinks();
  bool off_ = false;
  bool attributionStarted_ = false;
};
