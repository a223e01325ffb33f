// The advertising controller over a scripted SDK on the deterministic clock: start-up, the banner,
// interstitial loading and its retries, the interstitial decision and cool-down, the rewarded videos
// kept loaded, the reward given once, the watch window, and advertising switched off.
#include <cmath>

#include "config/static_data.h"
#include "platform/core/log.h"
#include "services_test_util.h"

namespace {

using services::GameAdvert;
using svctest::Triple;

// Tests the advert controller against ads, a scripted SDK that notes what is requested and lets a
// test send the SDK's answers by hand: loaded, opened, paid, closed or failed. Time moves when a
// test advances frames, so a wait can be measured to within kFrame, plus 0.02 s of physics step
// for the rewarded loads. MakeController starts the controller, a unit must be Loaded before it
// can be shown, and MakeReporter comes before the events that a test counts in analytics. While an
// advert covers the game the time scale is 0, so the cool-down and the watch window stand still
// too.
constexpr double kFrame = 1.0 / 60;

// ads.banner() and ads.interstitial() give the newest unit requested, while ads.video(i) counts in
// order of request, so an index keeps its video after others have gone.
class GameAdvertTest : public svctest::ServicesTest {
 protected:
  // A controller with its interstitial and first rewarded video loaded, at `level`.
  GameAdvert* Ready(int level = 6) {
    // The level decides both whether a weight is added and which odds apply; 6 is the lowest level
    // used here with odds of 10000.
    UserData::SetRecentLevel(level);
    GameAdvert* g = MakeController();
    ads.interstitial().Loaded();
    ads.video(0).Loaded();
    return g;
  }
  // Held and Running are not opposites: with the time stopped and the sound still on, both are
  // false. A test therefore checks the one it means.
  bool Held() const { return eng::Time::timeScale() == 0.f && SoundPort::Current().MasterVolume() == 0.f; }
  bool Running() const { return eng::Time::timeScale() == 1.f && SoundPort::Current().MasterVolume() == 1.f; }
  int Count(const Triple& t) const { return int(std::count(analytics.events.begin(), analytics.events.end(), t)); }
};

TEST_F(GameAdvertTest, NothingIsRequestedBeforeTheSdkIsReady) {
  // False leaves the SDK's start-up unanswered until CompleteInit is called below.
  GameAdvert* g = MakeController(false);
  EXPECT_EQ(GameAdvert::instance, g);
  EXPECT_EQ(ads.initCalls, 1);
  Frames(120);
  EXPECT_TRUE(ads.banners.empty() && ads.interstitials.empty() && ads.rewarded.empty());
  EXPECT_FALSE(GameAdvert::IsRewardReady());

  ads.CompleteInit();
  ASSERT_EQ(ads.banners.size(), 1u);
  ASSERT_EQ(ads.interstitials.size(), 1u);
  // One video, not two: the second is asked for after the first has loaded.
  ASSERT_EQ(ads.rewarded.size(), 1u);
  EXPECT_EQ(ads.banner().loadRequests, 1);
  EXPECT_EQ(ads.interstitial().loadRequests, 1);
  EXPECT_EQ(ads.video(0).loadRequests, 1);
  EXPECT_FALSE(GameAdvert::IsRewardReady()) << "not ready until the video has loaded";
  ads.video(0).Loaded();
  EXPECT_TRUE(GameAdvert::IsRewardReady());
}

TEST_F(GameAdvertTest, UnitIdentifiersComeFromTheSettings) {
  eng::Prefs::SetString("ads.unit.banner", "unit-b");
  eng::Prefs::SetString("ads.unit.interstitial", "unit-i");
  // Both sources hold a rewarded unit with different values, so the one that reaches the SDK shows
  // which has precedence.
  setenv("PIXELSHOT_AD_UNIT_REWARDED", "unit-r-env", 1);
  eng::Prefs::SetString("ads.unit.rewarded", "unit-r-store");
  // Capturing starts before the controller does, so what is logged during its start-up is covered
  // too.
  eng::LogCapture log;
  MakeController();
  // Cleared once the units have been requested, because the environment outlives this test and
  // would override the store in later ones.
  unsetenv("PIXELSHOT_AD_UNIT_REWARDED");
  EXPECT_EQ(ads.banner().unit, "unit-b");
  EXPECT_EQ(ads.interstitial().unit, "unit-i");
  EXPECT_EQ(ads.video(0).unit, "unit-r-env") << "the environment wins over the store";
  // "unit-r" is the beginning of both rewarded values, so one search covers the environment's and
  // the store's.
  for (const char* id : {"unit-b", "unit-i", "unit-r"}) EXPECT_FALSE(log.Contains(id)) << id << " was logged";
}

TEST_F(GameAdvertTest, BannerRetriesAtOnceAndHoldsTheGameWhileOpen) {
  MakeController();
  ads.banner().FailLoad();
  ASSERT_EQ(ads.banners.size(), 2u) << "a new banner is requested at once";
  // The flag is shared with the test and outlives the banner, so it can be read after the banner
  // is gone.
  EXPECT_FALSE(*ads.bannerAlive[0]) << "the failed banner is let go";
  EXPECT_EQ(ads.banner().loadRequests, 1);
  ads.banner().EmitLoaded();
  ads.banner().EmitOpening();
  EXPECT_TRUE(Held());
  ads.banner().EmitClosed();
  EXPECT_TRUE(Running());
  EXPECT_TRUE(analytics.events.empty()) << "banner failures are not reported";
}

// ----------------------------------------------------------------------------- interstitials

TEST_F(GameAdvertTest, InterstitialDecision) {
  struct Case {
    const char* what;
    int level;
    int score;  // before the call
    int var;
    bool loaded;
    bool shown;
    int scoreAfter;  // -1: not checked
    int odds;        // -1: not checked
  };
  // From level 3 on the weight is added to the score first. A show then takes 10000 off, but not
  // below 0: 24000 + 1000 - 10000 leaves 15000, while 8999 + 1000 leaves 0. A weight of 0 shows
  // nothing even at a score of 20000, and without a loaded advert the 9999 is kept for a later
  // call.
  const Case cases[] = {
      {"level 2 adds nothing", 2, 300, 5000, true, false, 300, -1},
      {"level 1 adds nothing", 1, 0, 5000, true, false, 0, -1},
      {"a zero weight never shows", 7, 20000, 0, true, false, 20000, 10000},
      {"9999 at level 6 always shows", 6, 8999, 1000, true, true, 0, 10000},
      {"not loaded: the score waits", 6, 8999, 1000, false, false, 9999, 10000},
      {"levels 3 to 5 use the middle odds", 4, 0, 0, true, false, 0, 12500},
      {"a negative score starts again from 0", 7, -5000, 0, true, false, 0, 10000},
      {"a large score is cut by 10000 when shown", 9, 24000, 1000, true, true, 15000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint64_t seed = 1; seed <= 40; ++seed) {  // the outcome holds for every draw
      eng::Random::Seed(seed);
      UserData::SetRecentLevel(c.level);
      // A new SDK for each seed, so that shows counts this one decision.
      svctest::ScriptedAds fresh;
      eng::GameObject* o = eng::GameObject::Create("GameAdvert");
      // The object stays inactive until the scripted SDK is in place, because the controller
      // starts up when it is activated and must find it there.
      o->SetActive(false);
      GameAdvert* ctl = o->AddComponent<GameAdvert>();
      ctl->sdk = &fresh;
      o->SetActive(true);
      fresh.CompleteInit();
      if (c.loaded) fresh.interstitial().Loaded();
      ctl->advertVar = c.score;
      GameAdvert::IsShowInterstitial(c.var);
      EXPECT_EQ(fresh.interstitial().shows, c.shown ? 1 : 0) << "seed " << seed;
      if (c.scoreAfter >= 0) {
        EXPECT_EQ(ctl->advertVar, c.scoreAfter);
      }
      if (c.odds >= 0) {
        EXPECT_EQ(ctl->advertOdds, c.odds);
      }
      // Destruction takes effect with the frame that follows; without it the next seed's
      // controller would start while this one is still the instance.
      eng::GameObject::Destroy(o);
      Frames(1);
    }
  }
}

TEST_F(GameAdvertTest, ShownInterstitialHoldsTheGameAndCoolsDownForTenSecondsOfGameTime) {
  GameAdvert* g = Ready(6);
  MakeReporter();
  // 8999 + 1000 gives 9999, which shows for any draw at odds of 10000, so the test does not depend
  // on chance.
  g->advertVar = 8999;
  GameAdvert::IsShowInterstitial(1000);
  ASSERT_EQ(ads.interstitial().shows, 1);
  EXPECT_EQ(Count({"Interstitial", "Interstitial", "1"}), 1);
  EXPECT_TRUE(g->isIntersCool);

  ads.interstitial().Open();
  EXPECT_TRUE(Held());
  Frames(600);  // ten seconds of frames while it covers the screen: the cool-down stands still
  EXPECT_TRUE(g->isIntersCool);
  ads.interstitial().Close();
  EXPECT_TRUE(Running());
  ASSERT_EQ(ads.interstitials.size(), 2u) << "the next one is requested when it closes";
  ads.interstitial().Loaded();

  // The ten seconds are game time, and none of it passed while the advert was open: 9.9 s after
  // closing is just too early, and 0.2 s more is enough.
  Advance(9.9);
  g->advertVar = 8999;
  GameAdvert::IsShowInterstitial(1000);
  EXPECT_EQ(ads.interstitial().shows, 0) << "still cooling down";
  EXPECT_EQ(g->advertVar, 9999) << "the score keeps what was added";

  Advance(0.2);
  EXPECT_FALSE(g->isIntersCool);
  g->advertVar = 8999;
  GameAdvert::IsShowInterstitial(1000);
  // This counts on the second interstitial, the one requested when the first closed.
  EXPECT_EQ(ads.interstitial().shows, 1);
}

TEST_F(GameAdvertTest, InterstitialLoadFailuresRetryAfterGrowingDelays) {
  MakeController();
  MakeReporter();
  // Each failure is answered by a new interstitial after the delay; measure each wait.
  auto failAndWait = [&](const std::string& message) {
    // Remembering the number of units lets the wait end at the first new one, and the check after
    // it proves that a failure brings exactly one.
    size_t before = ads.interstitials.size();
    double failedAt = eng::Time::time();
    ads.interstitial().FailLoad(message);
    double at = AdvanceUntil([&] { return ads.interstitials.size() > before; }, 200);
    EXPECT_EQ(ads.interstitials.size(), before + 1);
    return at - failedAt;
  };
  // The delay doubles from 2 s and stops growing at 64, so the seventh failure waits no longer
  // than the sixth.
  for (double expected : {2, 4, 8, 16, 32, 64, 64}) {
    double waited = failAndWait("Network error: timeout");
    EXPECT_NEAR(waited, expected, kFrame + 1e-6) << "retry after " << expected << " s";
  }
  EXPECT_EQ(Count({"Interstitial_FailLoad", "Interstitial", "Network erro"}), 7) << "first 12 characters";

  // One success starts the sequence again.
  ads.interstitial().Loaded();
  // Back at 2 s and not 64: a successful load clears the count of failures.
  EXPECT_NEAR(failAndWait("x"), 2, kFrame + 1e-6);
  EXPECT_EQ(Count({"Interstitial_FailLoad", "Interstitial", "x"}), 1) << "a short message goes whole";
}

TEST_F(GameAdvertTest, InterstitialThatFailsToShowIsReportedAndRetried) {
  GameAdvert* g = Ready(6);
  MakeReporter();
  g->advertVar = 9999;
  GameAdvert::IsShowInterstitial(1);
  ASSERT_EQ(ads.interstitial().shows, 1);
  double failedAt = eng::Time::time();
  ads.interstitial().FailShow();
  EXPECT_EQ(Count({"Interstitial_FailShow", "Interstitial", "1"}), 1);
  EXPECT_TRUE(Running());
  // A failure to show waits like a failure to load, and as the load before it succeeded, this is
  // the first step of 2 s.
  double at = AdvanceUntil([&] { return ads.interstitials.size() == 2; }, 10);
  EXPECT_NEAR(at - failedAt, 2, kFrame + 1e-6);
}

// Cutting by bytes could split a character: the six letters of "ошибка" take twelve bytes. A text
// shorter than the limit, or empty, comes back whole.
TEST_F(GameAdvertTest, Utf8PrefixCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    size_t n;
    std::string expected;
  };
  const Case cases[] = {
      {"Network error: timeout", 12, "Network erro"},
      {"short", 12, "short"},
      {"", 12, ""},
      {"Fehler: Zeitüberschreitung", 12, "Fehler: Zeit"},
      {"ошибка загрузки", 6, "ошибка"},
      {"広告の読み込みに失敗", 4, "広告の読"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameAdvert::Utf8Prefix(c.text, c.n), c.expected) << c.text;
}

// ---------------------------------------------------------------------------- rewarded videos

TEST_F(GameAdvertTest, TwoVideosAreKeptLoadedAndReplacedAfterUse) {
  GameAdvert* g = Ready(6);
  ASSERT_EQ(ads.rewarded.size(), 1u);
  double loadedAt = eng::Time::time();
  double at = AdvanceUntil([&] { return ads.rewarded.size() == 2; }, 5);
  // The load is started from a physics step, so the tolerance is a frame plus one such step.
  EXPECT_NEAR(at - loadedAt, 1, kFrame + 0.02 + 1e-6) << "the second video one second after the first loaded";
  ads.video(1).Loaded();
  EXPECT_EQ(g->rewardNum, 2);
  Advance(5);
  EXPECT_EQ(ads.rewarded.size(), 2u) << "no more than two";

  // The front entry of reward_List is the one shown. It leaves the list when it closes, which
  // moves the second video to the front.
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("DoubleDraw", [] {}));
  EXPECT_EQ(ads.video(0).shows, 1);
  ads.video(0).Open();
  ads.video(0).Pay();
  ads.video(0).Close();
  EXPECT_FALSE(ads.videoAlive(0)) << "the watched video is let go";
  EXPECT_EQ(g->rewardNum, 1);
  EXPECT_TRUE(GameAdvert::IsRewardReady()) << "the other video moved to the front";
  ASSERT_EQ(g->reward_List.size(), 1u);
  // ads.rewarded keeps the order of the requests, so index 1 is still the second video although it
  // is now entry 0 of the controller's list.
  EXPECT_EQ(g->reward_List[0].get(), ads.rewarded[1]);
  double closedAt = eng::Time::time();
  // Closing leaves one video in the list, so a third is requested after the usual second.
  at = AdvanceUntil([&] { return ads.rewarded.size() == 3; }, 5);
  EXPECT_NEAR(at - closedAt, 1, kFrame + 0.02 + 1e-6);
}

TEST_F(GameAdvertTest, RewardedLoadFailuresDelayTheNextLoad) {
  GameAdvert* g = MakeController();
  for (double expected : {2, 4, 8}) {
    size_t before = ads.rewarded.size();
    double failedAt = eng::Time::time();
    ads.rewarded.back()->FailLoad();
    double at = AdvanceUntil([&] { return ads.rewarded.size() > before; }, 100);
    EXPECT_NEAR(at - failedAt, expected, kFrame + 0.02 + 1e-6);
    // The new video takes over the failed one's place instead of being added behind it; otherwise
    // the list would grow with each failure.
    EXPECT_FALSE(*ads.rewardedAlive[before - 1]) << "the failed video gave its entry to the new one";
    EXPECT_EQ(g->reward_List.size(), 1u);
  }
  ads.rewarded.back()->Loaded();
  // A load that succeeds clears the count from which the growing delays are worked out.
  EXPECT_EQ(g->rewardLoodNum, 0);
}

TEST_F(GameAdvertTest, VideoStillLoadingKeepsItsEntryWhenTheShownOneCloses) {
  GameAdvert* g = Ready(6);
  // The second video is requested but not loaded when the first closes, so clearing up after the
  // first must not take it along.
  AdvanceUntil([&] { return ads.rewarded.size() == 2; }, 5);  // the second is loading
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("FreeAddKey", [] {}));
  ads.video(0).Open();
  ads.video(0).Close();
  AdvanceUntil([&] { return ads.rewarded.size() == 3; }, 5);
  EXPECT_TRUE(ads.videoAlive(1)) << "the loading video was not thrown away";
  ads.video(1).Loaded();
  ads.video(2).Loaded();
  EXPECT_EQ(g->rewardNum, 2);
  EXPECT_EQ(g->reward_List.size(), 2u);
  Advance(5);
  // Three requests in total: the first video has been used and the other two fill the list, so
  // nothing more is asked for.
  EXPECT_EQ(ads.rewarded.size(), 3u);
}

TEST_F(GameAdvertTest, RewardRunsOnceHalfASecondAfterTheLaterOfPayoutAndClose) {
  struct Case {
    const char* what;
    bool payFirst;
  };
  for (const Case c : {Case{"payout, then close", true}, Case{"close, then payout", false}}) {
    SCOPED_TRACE(c.what);
    // The second order needs a start as clean as the first: the old scene goes before the state is
    // reset, and the script and the recorded events are emptied before a new controller is made.
    scene.reset();
    Reset();
    scene = std::make_unique<eng::Scene>();
    ads = svctest::ScriptedAds();
    analytics.events.clear();
    MakeReporter();
    Ready(6);
    int runs = 0;
    double ranAt = -1;
    ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("AwardWeapon", [&] {
      ++runs;
      ranAt = eng::Time::time();
    }));
    EXPECT_EQ(Count({"Advert_Show", "AwardWeapon", "1"}), 1);
    svctest::ScriptedRewarded& v = ads.video(0);
    // A copy of the shared flag, because v is gone once the controller lets the video go and must
    // not be read after that.
    std::shared_ptr<bool> alive = v.alive;
    v.Open();
    EXPECT_TRUE(Held());
    Frames(300);  // the video plays: game time stands still
    double later;
    if (c.payFirst) {
      v.Pay();
      EXPECT_TRUE(Held()) << "the video still covers the screen after paying";
      Frames(60);
      v.Pay();  // an SDK repeating itself gives no second reward
      v.Close();
      EXPECT_TRUE(Running());
      // The half second counts from the later of the two events, here the close.
      later = eng::Time::time();
    } else {
      v.Close();
      EXPECT_TRUE(Running());
      // The pause shows that a close without a payout neither drops the video at once nor starts
      // the half second.
      Advance(0.3);
      // Stops the test if the video has gone, since the next line calls into it.
      ASSERT_TRUE(*alive) << "the closed video is kept for its payout";
      v.Pay();
      later = eng::Time::time();
    }
    // 0.45 s is still too early; with the next 0.1 s it is 0.55 s and the reward must have run.
    Advance(0.45);
    EXPECT_EQ(runs, 0) << "not before half a second";
    Advance(0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(ranAt - later, 0.5, kFrame + 1e-6);
    // One report even in the first order, where the SDK pays twice.
    EXPECT_EQ(Count({"Advert_Reward", "AwardWeapon", "1"}), 1);
    EXPECT_EQ(UserData::GetEveryDay_RewardAdvert(), 1) << "the day's watched videos count";
    EXPECT_FALSE(*alive) << "the video is let go once it has paid and closed";
    Advance(2);
    EXPECT_EQ(runs, 1);
  }
}

TEST_F(GameAdvertTest, VideoClosedEarlyGivesNothing) {
  MakeReporter();
  Ready(6);
  bool ran = false;
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("FreeAddGold", [&] { ran = true; }));
  ads.video(0).Open();
  Frames(60);
  ads.video(0).Close();
  EXPECT_TRUE(Running());
  // Longer than the half second a reward waits, and long enough for the second video to be
  // requested, which the next step needs.
  Advance(3);
  EXPECT_FALSE(ran);
  EXPECT_EQ(Count({"Advert_Reward", "FreeAddGold", "1"}), 0);
  // The next video is another matter: the early close cannot pay out through it.
  ads.video(1).Loaded();
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("Lotto_AddGold", [] {}));
  // Until now the closed video was kept in case a payout came late; showing another one ends that
  // wait.
  EXPECT_FALSE(ads.videoAlive(0)) << "the early-closed video is let go once the next is shown";
  Advance(3);
  EXPECT_FALSE(ran);
}

TEST_F(GameAdvertTest, VideoThatFailsToShowIsReportedAndGivesNothing) {
  GameAdvert* g = Ready(6);
  MakeReporter();
  AdvanceUntil([&] { return ads.rewarded.size() == 2; }, 5);
  ads.video(1).Loaded();  // two loaded, no load scheduled
  bool ran = false;
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("OpenGift_Challenge", [&] { ran = true; }));
  ads.video(0).FailShow();
  EXPECT_EQ(Count({"Advert_FailShow", "OpenGift_Challenge", "1"}), 1);
  EXPECT_FALSE(ads.videoAlive(0));
  EXPECT_EQ(g->rewardNum, 1);
  // A failure to show counts like a failed load, so the replacement comes after 2 s and not after
  // the usual one.
  EXPECT_EQ(g->rewardLoodNum, 1);
  EXPECT_TRUE(GameAdvert::IsRewardReady()) << "the other video is next";
  EXPECT_TRUE(Running());
  double failedAt = eng::Time::time();
  double at = AdvanceUntil([&] { return ads.rewarded.size() == 3; }, 10);
  EXPECT_NEAR(at - failedAt, 2, kFrame + 0.02 + 1e-6);
  Advance(1);
  EXPECT_FALSE(ran);
}

TEST_F(GameAdvertTest, NoVideoReadyRunsNothingAndHurriesTheScheduledLoad) {
  GameAdvert* g = MakeController();
  ads.video(0).FailLoad();  // the next load is due in 2 s
  bool ran = false;
  EXPECT_FALSE(GameAdvert::ShowRequestRewardBasedVideo("FreeAddKey", [&] { ran = true; }));
  // The request is noted even though it is refused.
  EXPECT_EQ(GameAdvert::Requests(), std::vector<std::string>{"FreeAddKey"});
  // Asking in vain sets the remaining wait to 0, so the load comes at the next physics step and
  // the player does not sit out the 2 s.
  EXPECT_EQ(g->rewardLoadTime, 0.f);
  Frames(2);
  EXPECT_EQ(ads.rewarded.size(), 2u) << "loaded on the next physics step";
  // The refused reward is dropped, not kept for the video that loads afterwards.
  Advance(2);
  EXPECT_FALSE(ran);
}

TEST_F(GameAdvertTest, DuringTheWatchWindowDecisionsOnlyAddToTheScore) {
  GameAdvert* g = Ready(6);
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("DoubleDraw", [] {}));
  // The watch window opens with the request itself, before the SDK reports the video as open.
  EXPECT_TRUE(g->isLookAD);
  ads.video(0).Open();
  Frames(600);  // the video plays for ten seconds of frames; game time stands still
  g->advertVar = 9999;
  GameAdvert::IsShowInterstitial(1000);
  EXPECT_EQ(ads.interstitial().shows, 0);
  // 9999 + 1000 would be certain to show at level 6; inside the window the sum is kept and nothing
  // else happens.
  EXPECT_EQ(g->advertVar, 10999) << "added, nothing shown";
  ads.video(0).Pay();
  ads.video(0).Close();

  // The video's ten seconds of frames did not count, so 4.9 s of the window's five have passed.
  Advance(4.9);
  GameAdvert::IsShowInterstitial(1000);
  EXPECT_EQ(ads.interstitial().shows, 0) << "4.9 s of game time after the request";
  EXPECT_EQ(g->advertVar, 11999);
  Advance(0.2);
  EXPECT_FALSE(g->isLookAD);
  GameAdvert::IsShowInterstitial(1000);
  EXPECT_EQ(ads.interstitial().shows, 1) << "the window is over";
  // 9999 took three weights of 1000 to 12999, and the show took 10000 off.
  EXPECT_EQ(g->advertVar, 2999);
}

// ------------------------------------------------------------------------------- off, and links

TEST_F(GameAdvertTest, AdvertisingOffShowsNothingAndGrantsNothing) {
  // Stored before the controller is made, because it decides at start-up whether to start the SDK.
  eng::Prefs::SetInt("ads.off", 1);
  UserData::SetRecentLevel(9);
  GameAdvert* g = MakeController(false);
  EXPECT_EQ(ads.initCalls, 0) << "the SDK is not even started";
  // A score far above either of the odds, so that the switch is what keeps the interstitial away.
  g->advertVar = 50000;
  GameAdvert::IsShowInterstitial(5000);
  EXPECT_FALSE(GameAdvert::IsRewardReady());
  bool ran = false;
  EXPECT_FALSE(GameAdvert::ShowRequestRewardBasedVideo("DoubleDraw", [&] { ran = true; }));
  Advance(3);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(ads.banners.empty() && ads.interstitials.empty() && ads.rewarded.empty());

  // Back on for this run: the SDK starts and the adverts load.
  g->SetAdvertsOff(false);
  EXPECT_EQ(eng::Prefs::GetInt("ads.off"), 0);
  ads.CompleteInit();
  ads.video(0).Loaded();
  ads.interstitial().Loaded();
  EXPECT_TRUE(GameAdvert::IsRewardReady());

  // And off again while a video plays: everything goes, and the game runs again.
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("DoubleDraw", [&] { ran = true; }));
  ads.video(0).Open();
  EXPECT_TRUE(Held());
  // The video goes without sending a close, so switching off has to give back the time and the
  // sound itself; the game would otherwise stay frozen.
  g->SetAdvertsOff(true);
  EXPECT_TRUE(Running());
  EXPECT_FALSE(*ads.bannerAlive[0]);
  EXPECT_FALSE(*ads.interstitialAlive[0]);
  EXPECT_FALSE(ads.videoAlive(0));
  EXPECT_FALSE(GameAdvert::IsRewardReady());
  Advance(5);
  EXPECT_EQ(ads.rewarded.size(), 1u) << "nothing is reloaded while off";
  EXPECT_FALSE(ran);
}

TEST_F(GameAdvertTest, PlayFieldAndProviderReachTheController) {
  UserData::SetRecentLevel(6);
  GameAdvert* g = MakeController();  // no interstitial loaded: the weight stays in the score
  // The controller fills this link while it lives, which lets the play field send its weights
  // without knowing the controller.
  ASSERT_TRUE(PlayLinks::Get().IsShowInterstitial);
  PlayLinks::Get().IsShowInterstitial(StaticData::AD_NewGameVar);
  EXPECT_EQ(g->advertVar, 1000);

  // A screen's test double takes the place of the controller.
  struct Fake : GameAdvert::Provider {
    // Points at the test's own counter, because the controller takes ownership of the provider and
    // the test keeps no handle to it.
    int* weights;
    explicit Fake(int* w) : weights(w) {}
    bool IsRewardReady() const override { return true; }
    // Pays at once, without a video or the half second of delay.
    void ShowRequestRewardBasedVideo(const std::string&, std::function<void()> f) override { f(); }
    void IsShowInterstitial(int w) override { *weights += w; }
  };
  int weights = 0;
  GameAdvert::SetProvider(std::make_unique<Fake>(&weights));
  bool ran = false;
  EXPECT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("FreeAddGold", [&] { ran = true; }));
  EXPECT_TRUE(ran);
  GameAdvert::IsShowInterstitial(5000);
  EXPECT_EQ(weights, 5000);
  // The score is still at 1000: with a provider in place the weight does not reach the controller.
  EXPECT_EQ(g->advertVar, 1000);
  // Takes the provider out again, so the calls below go to the controller, and its pointer to the
  // local counter goes with it.
  GameAdvert::SetProvider(nullptr);

  eng::GameObject::Destroy(g->gameObject());
  Frames(1);
  EXPECT_EQ(GameAdvert::instance, nullptr);
  // The link must be emptied along with the instance, or the play field would call into a
  // destroyed controller.
  EXPECT_FALSE(PlayLinks::Get().IsShowInterstitial);
  // With neither a provider nor a controller the static call answers false.
  EXPECT_FALSE(GameAdvert::ShowRequestRewardBasedVideo("FreeAddGold", [] {}));
}

}  // namespace
