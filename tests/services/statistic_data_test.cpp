// The analytics reporter: every report's triple reaching both SDKs, the links from the progress
// store and the play field, the day, start and video milestones on a set clock, the
// settings it starts with, the switch that turns it off, and the desktop's JSON-line files.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services_test_util.h"
#include "tests/config/config_test_util.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using svctest::Triple;
using Triples = std::vector<Triple>;

// Keeps a read position into each recording sink, so a check sees just what was sent since the
// previous check. A test calls Sent() once after making the reporter to drop the start's own
// reports, then once after each action.
class StatisticDataTest : public svctest::ServicesTest {
 protected:
  // What reached the analytics SDK since the last call, checked against the attribution SDK: both
  // must have received the same triples in the same order.
  Triples Sent() {
    Triples a(analytics.events.begin() + seen_, analytics.events.end());
    Triples b = attribution.Triples();
    // Triples() rebuilds the attribution list from the beginning, so the part already checked is
    // cut off the front. One event gives one triple while each carries a single value, which lets
    // an event count serve as a triple index; the clamp keeps the erase inside the list if that
    // fails.
    b.erase(b.begin(), b.begin() + std::min(seenAttr_, b.size()));
    EXPECT_EQ(a, b) << "analytics and attribution differ";
    // Both positions move to the end even when the lists differed, so one mismatch is reported
    // once and does not spoil the checks after it.
    seen_ = analytics.events.size();
    seenAttr_ = attribution.events.size();
    return a;
  }
  // The game's screen manager, without its screens, with `id` as the screen on top.
  void ScreenOnTop(ScreenId id) {
    // An existing manager is reused, so a test may call this repeatedly to change the screen
    // without creating a second one.
    if (!UIManager::Instance()) eng::GameObject::Create("UIManager")->AddComponent<UIManager>();
    UIManager::Instance()->curUIID = id;
  }
  // The sinks belong to the fixture and outlive a scene, so these positions stay valid when a test
  // replaces the scene and its reporter.
  size_t seen_ = 0, seenAttr_ = 0;
};

// Runs the reports one at a time on a single reporter and compares the exact triples, so an extra
// or missing event fails as well as a wrong one.
TEST_F(StatisticDataTest, EveryReportSendsItsTripleToBothSdks) {
  StatisticData* s = MakeReporter();
  Sent();  // the start's own day count
  struct Case {
    const char* what;
    std::function<void()> report;
    Triples expected;
  };
  // The strings are compared as sent, including spelling and letter case. The second argument of
  // the two daily gold reports does not appear in their triples, and the challenge weapon report
  // sends two triples from one call, weapon before chest.
  const std::vector<Case> cases = {
      {"game level", [&] { s->OnStatistic_GameLevel(12); }, {{"Event", "GameLevel", "level_12"}}},
      {"rating click", [&] { s->OnStatistic_OnClick("GoRate"); }, {{"Event", "OnClick", "GoRate"}}},
      {"gold lottery", [&] { s->OnStatistic_GoldLotto(); }, {{"Event", "Lotton", "Gold"}}},
      {"key lottery", [&] { s->OnStatistic_KeyLotto(); }, {{"Event", "Lotton", "key"}}},
      {"weapon grant", [&] { s->OnStatistic_GetEquip(14); }, {{"Event", "GetEquip", "Equip_14"}}},
      {"daily gold gained",
       [&] { s->OnStatistic_EveryDay_GetGold("250", "Result"); },
       {{"Event", "EveryDay_GetGold", "name_250"}}},
      {"daily gold spent",
       [&] { s->OnStatistic_EveryDay_SubGold("1200", "Lotto"); },
       {{"Event", "EveryDay_SubGold", "name_1200"}}},
      {"daily levels", [&] { s->OnStatistic_EveryDay_LevelNum(4); }, {{"Event", "EveryDay_LevelNum", "Sum_4"}}},
      {"challenge start", [&] { s->OnStatistic_ChallengeGame_Start(); }, {{"Event", "ChallengeGame", "Start"}}},
      {"challenge win", [&] { s->OnStatistic_ChallengeGame_Win(); }, {{"Event", "ChallengeGame", "Win"}}},
      {"challenge time out",
       [&] { s->OnStatistic_ChallengeGame_ChallengeWin(); },
       {{"Event", "ChallengeGame", "ChallengeWin"}}},
      {"relive", [&] { s->OnStatistic_ChallengeGame_Relive(31, 2); }, {{"Event", "ChallengeGame", "Relive_31_2"}}},
      {"challenge chest", [&] { s->OnStatistic_ChallengeGame_OpenGift(); }, {{"Event", "ChallengeGame", "OpenGift"}}},
      {"challenge weapon",
       [&] { s->OnStatistic_ChallengeGame_GetWeapon(7, 2); },
       {{"Event", "ChallengeGame_GetWeapon", "Weapon_7"}, {"Event", "ChallengeGame_GetWeapon", "Gift_2"}}},
      {"challenge chest screen", [&] { s->OnStatistic_OpenUI_ChallengeGift(); }, {{"OpenUI", "UI_ChallengeGift", "1"}}},
      {"tutorial step", [&] { s->OnStatistic_NewbieGuide(3); }, {{"NewbieGuide", "NewPlayer", "Step_3"}}},
      {"video button shown",
       [&] { s->OnStatistic_ShowRewardAdSum("FreeAddKey"); },
       {{"Analytics_Data", "Show_Ad_Btn", "FreeAddKey"}}},
      {"video started", [&] { s->OnStatistic_RewardAd_Show("DoubleDraw"); }, {{"Advert_Show", "DoubleDraw", "1"}}},
      {"video paid",
       [&] { s->OnStatistic_RewardAd_PlayComplete("AchieveAwawd_3"); },
       {{"Advert_Reward", "AchieveAwawd_3", "1"}}},
      {"video failed to show",
       [&] { s->OnStatistic_RewardAd_FailShow("Relive"); },
       {{"Advert_FailShow", "Relive", "1"}}},
      {"interstitial", [&] { s->OnStatistic_Interstitial(); }, {{"Interstitial", "Interstitial", "1"}}},
      {"interstitial load failure",
       [&] { s->OnStatistic_Interstitial_FailLoad("No fill, try"); },
       {{"Interstitial_FailLoad", "Interstitial", "No fill, try"}}},
      {"interstitial show failure",
       [&] { s->OnStatistic_Interstitial_FailShow("1"); },
       {{"Interstitial_FailShow", "Interstitial", "1"}}},
      {"start", [&] { s->OnStatistic_StartGame(); }, {{"Event", "Game", "Start"}}},
      {"first event", [&] { s->OnStatistic_FirstEvent("Open"); }, {{"Event", "FirstEvent", "Open"}}},
      {"challenge lost", [&] { s->OnStatistic_ChallengeGame_Fail(); }, {{"Event", "ChallengeGame", "Fail"}}},
      {"challenge run lost",
       [&] { s->OnStatistic_ChallengeGame_ChallengeFail(); },
       {{"Event", "ChallengeGame", "ChallengeFail"}}},
      {"relive screen", [&] { s->OnStatistic_OpenUI_Relive(); }, {{"OpenUI", "UI_Relive", "1"}}},
      {"rewarded interstitial",
       [&] { s->OnStatistic_RewardInterstitial("x"); },
       {{"Interstitial", "RewardInterstitial", "x"}}},
      {"banner", [&] { s->OnStatistic_BannerView(); }, {{"BannerView", "BannerView", "1"}}},
      {"plain event", [&] { s->OnStatistic_Event("A", "B"); }, {{"Event", "A", "B"}}},
  };
  // The cases share one day's counters. A paid video occurs once in the table, so the day's count
  // stays at 1; two more such cases would add the third-video milestone to the last one's triples.
  for (const Case& c : cases) {
    c.report();
    EXPECT_EQ(Sent(), c.expected) << c.what;
  }

  // The click report names the level, the screen on top and the button.
  UserData::SetRecentLevel(3);
  // The click value joins three parts with underscores: recent level 3, screen UI_Main and the
  // button's own name, which may hold underscores itself.
  ScreenOnTop(ScreenId::UI_Main);
  s->OnStatistic_OnClickButton("m_StartGame_Btn_Obj");
  EXPECT_EQ(Sent(), (Triples{{"OnClickButton", "NewPlayer", "3_UI_Main_m_StartGame_Btn_Obj"}}));
}

// Nothing here calls the reporter directly. The progress store and the play field reach it through
// links that exist while the reporter does, so the test checks them both before and after it is
// destroyed.
TEST_F(StatisticDataTest, ProgressStoreAndPlayFieldReportThroughTheirLinks) {
  cfgtest::TempAssets assets;  // weapons for the progress store to grant
  std::string error;
  ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
  MakeReporter();
  Sent();
  UserData::AddWeapon(3, 1);
  EXPECT_EQ(Sent(), (Triples{{"Event", "GetEquip", "Equip_3"}}));
  UserData::SetEveryDay_LevelNum(2);
  EXPECT_EQ(Sent(), (Triples{{"Event", "EveryDay_LevelNum", "Sum_2"}}));
  UserData::NextNewbieGuideCurStep();
  // On a fresh store the first advance of the tutorial reports step 0, not step 1.
  EXPECT_EQ(Sent(), (Triples{{"NewbieGuide", "NewPlayer", "Step_0"}}));

  PlayLinks::Get().OnStatistic_ChallengeGame_Start();
  PlayLinks::Get().OnStatistic_ChallengeGame_Win();
  PlayLinks::Get().OnStatistic_ChallengeGame_ChallengeWin();
  EXPECT_EQ(Sent(), (Triples{{"Event", "ChallengeGame", "Start"},
                             {"Event", "ChallengeGame", "Win"},
                             {"Event", "ChallengeGame", "ChallengeWin"}}));

  // Once the reporter is gone the links do nothing.
  eng::GameObject::Destroy(StatisticData::instance->gameObject());
  // A frame is run after the destroy request, before checking that the instance pointer and the
  // links have been cleared.
  Frames(1);
  EXPECT_EQ(StatisticData::instance, nullptr);
  UserData::AddWeapon(1, 1);
  UserData::NextNewbieGuideCurStep();
  EXPECT_TRUE(Sent().empty());
  // The play field's link is checked for being unset rather than called, whereas the progress
  // store's methods above are called and must cope without a reporter.
  EXPECT_FALSE(PlayLinks::Get().OnStatistic_ChallengeGame_Win) << "the play field's links are emptied";
  // The tables are shared by the whole process and ResetServices does not clear them, so they
  // would otherwise stay loaded for later tests.
  ConfigTables::ClearTables();
}

// One start of the game on the day the clock shows: the configuration service's day rollover, then
// the reporter's start.
class Milestones : public StatisticDataTest {
 protected:
  // Saved settings are kept between calls, which is how day and start counts build up. The old
  // scene is released before the new one is made, so two never exist together. The clock must be
  // set before the rollover, and the rollover run before the reporter starts and reads the counts.
  Triples StartOn(int day, int hour = 10) {
    scene.reset();
    scene = std::make_unique<eng::Scene>();
    eng::WallClock::Set(2024, 3, day, hour, 0, 0);
    DailyRollover::Run();
    MakeReporter();
    return Sent();
  }
};

// Starts on days 10, 10, 12, 15, 16 and 20 give day counts 1, 1, 2, 3, 4 and 5. Days without a
// start add nothing, and the report goes out when the count reaches exactly 3.
TEST_F(Milestones, TheThirdDayPlayedIsReportedOnce) {
  EXPECT_TRUE(StartOn(10).empty()) << "the first start ever";
  EXPECT_EQ(UserData::GetLoginGameDayNum(), 1);
  EXPECT_TRUE(StartOn(10, 18).empty()) << "same day: the day count stays";
  EXPECT_EQ(UserData::GetLoginGameDayNum(), 1);
  EXPECT_TRUE(StartOn(12).empty());
  EXPECT_EQ(StartOn(15), (Triples{{"LoginGameDayNum_3", "LoginGameDayNum", "1"}})) << "third distinct day";
  EXPECT_TRUE(StartOn(16).empty());
  EXPECT_TRUE(StartOn(20).empty());
  EXPECT_EQ(UserData::GetLoginGameDayNum(), 5);
}

// The count belongs to the day: the 8, 9 and 11 o'clock starts are 1, 2 and 3, and the third
// reports. Day 11 is just the second day played, so the day milestone cannot mix with these
// results.
TEST_F(Milestones, TheThirdStartWithinADayIsReportedOnce) {
  EXPECT_TRUE(StartOn(10, 8).empty()) << "the day's first start counts the day";
  EXPECT_TRUE(StartOn(10, 9).empty()) << "second start";
  EXPECT_EQ(StartOn(10, 11), (Triples{{"EveryDay_LoginGameNum_3", "EveryDay_LoginGameNum", "1"}}));
  EXPECT_TRUE(StartOn(10, 12).empty()) << "fourth start";
  EXPECT_TRUE(StartOn(10, 23).empty());
  // A new day starts the count again.
  EXPECT_TRUE(StartOn(11, 8).empty());
  EXPECT_TRUE(StartOn(11, 9).empty());
  EXPECT_EQ(StartOn(11, 10), (Triples{{"EveryDay_LoginGameNum_3", "EveryDay_LoginGameNum", "1"}}));
}

TEST_F(Milestones, TheThirdAndFifthVideoOfADayAreReported) {
  StatisticData* s = nullptr;
  StartOn(10);
  s = StatisticData::instance;
  std::vector<Triples> perVideo;
  // Sent() is read after each video, which ties a milestone to the exact video that caused it.
  for (int i = 0; i < 6; ++i) {
    s->OnStatistic_RewardAd_PlayComplete("DoubleDraw");
    perVideo.push_back(Sent());
  }
  const Triple paid{"Advert_Reward", "DoubleDraw", "1"};
  EXPECT_EQ(perVideo[0], Triples{paid});
  EXPECT_EQ(perVideo[1], Triples{paid});
  // The payment is sent first and the milestone after it; the comparison depends on that order.
  EXPECT_EQ(perVideo[2], (Triples{paid, {"EveryDay_RewardAdvert_3", "EveryDay_RewardAdvert", "1"}}));
  EXPECT_EQ(perVideo[3], Triples{paid});
  EXPECT_EQ(perVideo[4], (Triples{paid, {"EveryDay_RewardAdvert_5", "EveryDay_RewardAdvert", "1"}}));
  EXPECT_EQ(perVideo[5], Triples{paid});
  // The next day counts from nothing again.
  StartOn(11);
  // StartOn destroyed the previous reporter with its scene, so the old pointer is dead and must be
  // fetched again.
  s = StatisticData::instance;
  for (int i = 0; i < 2; ++i) s->OnStatistic_RewardAd_PlayComplete("FreeAddKey");
  // Drops the reports of the first two videos, leaving the third to be checked alone.
  Sent();
  s->OnStatistic_RewardAd_PlayComplete("FreeAddKey");
  EXPECT_EQ(Sent(),
            (Triples{{"Advert_Reward", "FreeAddKey", "1"}, {"EveryDay_RewardAdvert_3", "EveryDay_RewardAdvert", "1"}}));
}

// The key comes from the saved settings and the app id from the environment. Both must be in place
// before the reporter is made, because it starts attribution as it starts itself.
TEST_F(StatisticDataTest, AttributionStartsWithTheKeyAndAppIdFromTheSettingsWhichAreNeverLogged) {
  const std::string key = "Ab3dEf6hIj9kLm2nOp5qRs";
  eng::Prefs::SetString("attribution.key", key);
  setenv("PIXELSHOT_ATTRIBUTION_APP_ID", "com.example.pixelshot", 1);
  // Capture begins before the reporter starts; begun later, the checks that the key and id are
  // absent would prove nothing about the start.
  eng::LogCapture log;
  StatisticData* s = MakeReporter();
  // Environment variables last for the whole process and the fixture does not reset them, so this
  // one is removed as soon as the reporter has started.
  unsetenv("PIXELSHOT_ATTRIBUTION_APP_ID");
  EXPECT_EQ(attribution.inits, 1);
  EXPECT_EQ(attribution.key, key);
  EXPECT_EQ(attribution.appId, "com.example.pixelshot");
  EXPECT_EQ(attribution.starts, 1);
  EXPECT_TRUE(s->attributionStarted());
  EXPECT_FALSE(log.Contains(key));
  EXPECT_FALSE(log.Contains("com.example.pixelshot"));

  // The desktop back-end refuses a malformed key by saying so, without the key.
  eng::ads::JsonLinesAttribution desk(::testing::TempDir() + "/ps-attr-refused.jsonl");
  EXPECT_FALSE(desk.Init("short-key!", "com.example.pixelshot"));
  EXPECT_TRUE(log.Contains("developer key is not 22 letters and digits"));
  EXPECT_FALSE(log.Contains("short-key!"));
  // An empty key or an empty app id is refused too. The same object then accepts a good pair, so
  // an earlier refusal does not stick.
  EXPECT_FALSE(desk.Init("", "com.example.pixelshot"));
  EXPECT_FALSE(desk.Init(key, ""));
  EXPECT_TRUE(desk.Init(key, "com.example.pixelshot"));
}

TEST_F(StatisticDataTest, AnalyticsOffSendsNothingButStillCounts) {
  // Set before the reporter is made, since the switch also decides whether attribution is started
  // at all.
  eng::Prefs::SetInt("analytics.off", 1);
  StatisticData* s = MakeReporter();
  EXPECT_TRUE(s->analyticsOff());
  EXPECT_EQ(attribution.inits, 0) << "not even started";
  s->OnStatistic_GameLevel(3);
  for (int i = 0; i < 3; ++i) s->OnStatistic_RewardAd_PlayComplete("DoubleDraw");
  s->OnStatistic_KeyLotto();
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_TRUE(attribution.events.empty());
  // The counters advance with sending off: three paid videos give 3, although the milestone they
  // reach is not sent.
  EXPECT_EQ(UserData::GetEveryDay_RewardAdvert(), 3);
  EXPECT_EQ(UserData::GetLoginGameDayNum(), 1);
}

TEST_F(StatisticDataTest, DesktopBackEndsWriteOneJsonLinePerEvent) {
  fs::path dir = fs::path(::testing::TempDir()) / "ps-telemetry-test";
  // Leftovers of an earlier run would upset the line counts below. The folder is not created again
  // here, so the back-ends have to create it themselves.
  fs::remove_all(dir);
  auto desktopAnalytics = std::make_shared<eng::ads::JsonLinesAnalytics>((dir / "analytics.jsonl").string());
  auto desktopAttribution = std::make_shared<eng::ads::JsonLinesAttribution>((dir / "attribution.jsonl").string());
  eng::ads::AnalyticsSdk::Install(desktopAnalytics);
  eng::ads::AttributionSdk::Install(desktopAttribution);
  eng::Prefs::SetString("attribution.key", "Ab3dEf6hIj9kLm2nOp5qRs");
  eng::Prefs::SetString("attribution.app_id", "com.example.pixelshot");
  // Made directly instead of through MakeReporter, which would attach the recording sinks. With
  // none attached, the reporter uses the installed back-ends, so those must be installed first.
  eng::GameObject::Create("StatisticData")->AddComponent<StatisticData>();
  StatisticData::instance->OnStatistic_ChallengeGame_GetWeapon(7, 2);
  // Quotes and a non-ASCII letter show that text is escaped on writing and comes back unchanged
  // when parsed.
  StatisticData::instance->OnStatistic_RewardAd_Show("Lotto_AddGold \"quoted\" ü");

  auto lines = [](const fs::path& f) {
    std::vector<nlohmann::json> out;
    std::ifstream in(f);
    // Each line must be a complete JSON document by itself; a broken one makes parse throw and
    // fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  };
  auto a = lines(dir / "analytics.jsonl");
  // The weapon report writes two lines and the video report one. A first start on a first day
  // reaches no milestone, so it adds none.
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0]["event"], "Event");
  EXPECT_EQ(a[0]["parameter"], "ChallengeGame_GetWeapon");
  EXPECT_EQ(a[0]["value"], "Weapon_7");
  EXPECT_EQ(a[1]["value"], "Gift_2");
  EXPECT_EQ(a[2]["event"], "Advert_Show");
  EXPECT_EQ(a[2]["parameter"], "Lotto_AddGold \"quoted\" ü");
  EXPECT_EQ(a[2]["time"], "2024-03-10-12:00:00");

  auto b = lines(dir / "attribution.jsonl");
  // One line for the start, then the same three events. Here the parameter is the key inside
  // "values" and the value is its content.
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0]["started"], true);
  EXPECT_EQ(b[1]["event"], "Event");
  EXPECT_EQ(b[1]["values"], (nlohmann::json{{"ChallengeGame_GetWeapon", "Weapon_7"}}));
  EXPECT_EQ(b[3]["values"], (nlohmann::json{{"Lotto_AddGold \"quoted\" ü", "1"}}));
  std::ifstream raw(dir / "attribution.jsonl");
  // The raw text is searched rather than parsed fields, so the key or app id would be found
  // wherever it stood in the file.
  std::string all((std::istreambuf_iterator<char>(raw)), {});
  EXPECT_EQ(all.find("Ab3dEf6hIj9kLm2nOp5qRs"), std::string::npos) << "the key is never written";
  EXPECT_EQ(all.find("com.example.pixelshot"), std::string::npos);
  fs::remove_all(dir);
}

TEST_F(StatisticDataTest, UnwritableFileIsReportedOnceAndLosesNothingElse) {
  fs::path dir = fs::path(::testing::TempDir()) / "ps-telemetry-blocked";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  eng::ads::JsonLinesAnalytics desk((dir / "analytics.jsonl").string());
  // Capture starts after the back-end is constructed, so the single message counted comes from the
  // two LogEvent calls.
  eng::LogCapture log;
  desk.LogEvent("Event", "A", "1");
  desk.LogEvent("Event", "A", "2");
  EXPECT_EQ(log.Count("cannot open"), 1);
  fs::remove_all(dir / "analytics.jsonl");
  // With the folder gone the next event opens the file, so a failed open is tried again later. The
  // value 3 on the first line shows that the two earlier events were dropped, not queued.
  desk.LogEvent("Event", "A", "3");
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["value"], "3");
  fs::remove_all(dir);
}

TEST_F(StatisticDataTest, ClickTrackingReportsButtonsPressedByNewPlayers) {
  // ResetServices does not touch input or the event system, so state left by another test is
  // cleared here.
  eng::Input::Reset();
  eng::EventSystem::Reset();
  eng::Screen::SetDrawableSize(540, 960);
  eng::UISystem::Install(*scene);
  StatisticData* s = MakeReporter();
  Sent();
  ScreenOnTop(ScreenId::UI_Arsenal);
  eng::GameObject* canvas = eng::Canvas::Create("Canvas")->gameObject();
  eng::GameObject* btn = eng::CreateUIObject("m_Lotto_Btn", canvas);
  btn->GetComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
  btn->AddComponent<eng::Image>();
  btn->AddComponent<eng::Button>();
  eng::GameObject* icon = eng::CreateUIObject("Icon", btn);
  icon->GetComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
  icon->AddComponent<eng::Image>();
  Frames(1);
  eng::Canvas::RefreshAll();
  const eng::Vec2 centre = eng::UISpace::ReferenceToScreen({540, 960});
  // The button is 400 wide around x = 540 and reaches 740, while its icon is 100 wide and reaches
  // 590. A press at 720 therefore hits the button but misses the icon.
  const eng::Vec2 corner = eng::UISpace::ReferenceToScreen({540 + 180, 960});

  // OnClickButton is called by hand once per frame: with the press down it reports, and after the
  // release it clears the followed object, ready for the next press.
  auto pressAt = [&](eng::Vec2 at) {
    eng::Input::InjectPress(at);
    Frames(1);
    s->OnClickButton();
    eng::Input::InjectRelease();
    Frames(1);
    s->OnClickButton();
  };
  UserData::SetRecentLevel(2);
  pressAt(centre);  // not a new player: nothing
  EXPECT_TRUE(Sent().empty());

  GameConfig::isNewPlayer = true;
  pressAt(corner);  // the button itself
  pressAt(centre);  // its icon: the parent's name
  EXPECT_EQ(Sent(), (Triples{{"OnClickButton", "NewPlayer", "2_UI_Arsenal_m_Lotto_Btn"},
                             {"OnClickButton", "NewPlayer", "2_UI_Arsenal_m_Lotto_Btn"}}));
  EXPECT_EQ(s->followed.get(), nullptr) << "cleared on the frame without a press";

  UserData::SetRecentLevel(6);
  pressAt(centre);
  EXPECT_EQ(Sent().size(), 1u);
  // The press at level 6 is still reported once, and the new-player flag is off afterwards.
  EXPECT_FALSE(GameConfig::isNewPlayer) << "past level 5 the player is no longer new";
}

}  // namespace
