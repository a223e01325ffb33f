// The sample advertising provider (the desktop's and the browser's): what each mode does to loads and shows, the
// rewarded video's countdown on unscaled time, the banner's page, the controller driving it through the player's own
// buttons, pictures of the adverts checked at pixels, and the driver's "ads" verb.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "platform/ads/sample_ads.h"
#include "platform/driver/driver.h"
#include "platform/render/frame.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "services/install_services.h"
#include "services_test_util.h"
#include "tests/presentation/presentation_util.h"

namespace {

using eng::ads::SampleAdProvider;
using services::GameAdvert;
using Mode = SampleAdProvider::Mode;
using Showing = SampleAdProvider::Showing;

// Colour channels from 0 to 255; alpha is left out.
struct Pixel {
  int r, g, b;
};

// A saved screenshot held as packed RGBA bytes, four to a pixel, with the top row first. Load must
// have succeeded before AtScreen is used.
class Picture {
 public:
  bool Load(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return false;
    // Whatever format the file decodes to, the bytes come out in the order R, G, B, A, which
    // AtScreen relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    w = s->w;
    h = s->h;
    px.resize(size_t(w) * h * 4);
    // Copied row by row because a surface's pitch may be longer than w * 4, and the padding must
    // not end up in px.
    for (int y = 0; y < h; ++y)
      std::memcpy(px.data() + size_t(y) * w * 4, static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                  size_t(w) * 4);
    SDL_FreeSurface(s);
    return true;
  }
  // Screen coordinates (bottom-left origin).
  Pixel AtScreen(eng::Vec2 p) const {
    // Screen y grows upwards and rows are stored downwards, hence the flip. In a picture 10 wide
    // and 100 high, the point (3.7, 0) is row 99, column 3, so i = (99 * 10 + 3) * 4 = 3972. The
    // point must lie inside the picture.
    size_t i = (size_t(h - 1 - int(p.y)) * w + int(p.x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};

::testing::AssertionResult Near(Pixel p, Pixel want, int tol = 14) {
  // Each channel is compared by itself: with the default tolerance a wanted 100 accepts 86 to 114,
  // and one channel out of range fails the whole pixel.
  if (std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << "," << p.g << "," << p.b << ") is not near (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}
// Adding 0.5 rounds to the nearest step instead of cutting down: 0.5 becomes 128, not 127.
Pixel Of(eng::Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

std::string ShotDir() {
  // Setting the variable keeps the pictures in a chosen directory, where they can be looked at
  // after the run.
  if (const char* d = std::getenv("PIXELSHOT_SHOT_DIR")) return d;
  return ::testing::TempDir();
}

// What an advert reported, in order.
struct Log {
  std::vector<std::string> events;
  // The callbacks hold a pointer to this Log, so it must outlive the advert and must not move; the
  // tests declare the log before the advert for that order. The name is copied into each callback.
  template <class Ad>
  void Watch(Ad& ad, const std::string& name) {
    ad.OnAdLoaded = [this, name] { events.push_back(name + " loaded"); };
    ad.OnAdFailedToLoad = [this, name](const std::string& m) { events.push_back(name + " failed_to_load: " + m); };
    ad.OnAdOpening = [this, name] { events.push_back(name + " opening"); };
    ad.OnAdClosed = [this, name] { events.push_back(name + " closed"); };
    // Decided at compile time, so that an advert type without these callbacks, such as the banner,
    // can be watched by the same function.
    if constexpr (std::is_base_of_v<eng::ads::FullScreenAd, Ad>)
      ad.OnAdFailedToShow = [this, name](const std::string& m) { events.push_back(name + " failed_to_show: " + m); };
    if constexpr (std::is_base_of_v<eng::ads::RewardedAd, Ad>)
      ad.OnUserEarnedReward = [this, name](const eng::ads::Reward&) { events.push_back(name + " reward"); };
  }
  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  // Failure events carry the provider's message after their name, so tests match the start and
  // need not spell out the rest. With a position of 0, rfind looks at the start of the string
  // only.
  bool HasPrefix(const std::string& p) const {
    for (auto& e : events)
      if (e.rfind(p, 0) == 0) return true;
    return false;
  }
};

// Fixture giving each test its own provider over freshly reset services. Time moves only by
// Frame(), counted as 1/60 s. An advert is created, asked to load, run through frames until it is
// loaded, then shown and closed through the buttons of the provider's view. What the provider
// shows changes within the call, while its callbacks arrive on a later frame, so tests run a
// Frame() between an action and a look at the log.
class SampleAdsTest : public ptest::PresentationTest {
 protected:
  void SetUp() override {
    svctest::ResetServices();
    PresentationTest::SetUp();
    eng::StyleKit::Load();
    provider = std::make_shared<SampleAdProvider>();
  }
  void TearDown() override {
    // The fixture lets go of the provider before the stage that its view stands on is taken down.
    provider.reset();
    PresentationTest::TearDown();
    svctest::ResetServices();
    // The clock is global, so it goes back to the system's for whatever test runs next.
    eng::WallClock::UseSystemClock();
  }
  // Frames until `test` holds (at most `seconds` of unscaled time).
  bool FramesUntil(const std::function<bool()>& test, double seconds) {
    // The condition is checked before each frame, so one that already holds costs no time, and
    // once more after the last. Two seconds allow 121 frames. A condition that is never true makes
    // this a plain wait.
    for (int i = 0; i < int(seconds * 60) + 1; ++i) {
      if (test()) return true;
      Frame();
    }
    return test();
  }
  // A press and release on the centre of the element at `path` under the provider's view.
  void TapOn(const std::string& path) {
    eng::GameObject* o = provider->view()->Find(path);
    // An assertion here leaves only this helper; the calling test goes on and fails at its next
    // check.
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on the screen";
    // The layout is brought up to date first, so that the tap lands where the element is now.
    eng::Canvas::RefreshAll();
    Tap(o->GetComponent<eng::RectTransform>()->ScreenRect().center());
  }
  eng::Rect ScreenRectOf(const std::string& path) {
    eng::Canvas::RefreshAll();
    return provider->view()->Find(path)->GetComponent<eng::RectTransform>()->ScreenRect();
  }
  // Saves the frame and loads it back.
  Picture Shot(const std::string& name) {
    // Needs a window to draw in, so a test must have called OpenWindow() first.
    std::string file = ShotDir() + "/" + name;
    std::string err;
    EXPECT_TRUE(eng::FrameRenderer::Screenshot(file, &err)) << err;
    Picture pic;
    EXPECT_TRUE(pic.Load(file)) << IMG_GetError();
    return pic;
  }
  std::shared_ptr<SampleAdProvider> provider;
};

TEST_F(SampleAdsTest, ModeDecidesWhatLoadsAndShowsDo) {
  struct Case {
    Mode mode;
    double loadedBy;  // unscaled seconds after the request (-1: never loads)
    bool showFails;
  };
  const Case cases[] = {
      {Mode::Fill, 0.6, false},
      {Mode::FailLoad, -1, false},
      {Mode::FailShow, 0.6, true},
      {Mode::Slow, 6.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SampleAdProvider::ModeName(c.mode));
    // A new provider for each mode, so no request or advert carries over from the case before.
    provider = std::make_shared<SampleAdProvider>();
    provider->SetMode(c.mode);
    Log log;
    bool ready = false;
    provider->Initialize([&] { ready = true; });
    EXPECT_FALSE(ready) << "completion comes later than the call";
    auto video = provider->CreateRewarded("");
    log.Watch(*video, "rewarded");
    video->LoadAd({});
    EXPECT_TRUE(log.events.empty()) << "nothing from inside the call";
    // Shows that the slow mode really is slow; without this look in between, a quick load would
    // pass the later check too.
    if (c.mode == Mode::Slow) {
      FramesUntil([] { return false; }, 2);
      EXPECT_FALSE(video->IsLoaded()) << "still loading after two seconds";
    }
    if (c.loadedBy < 0) {
      FramesUntil([&] { return !log.events.empty(); }, 2);
      EXPECT_TRUE(log.HasPrefix("rewarded failed_to_load: No fill")) << log.events.size();
      EXPECT_FALSE(video->IsLoaded());
      // An advert that never loaded cannot be shown, so the rest does not apply.
      continue;
    }
    // For the slow mode the two seconds above are already spent, which gives it about 8.5 s in
    // all; for the others the limit counts from the request.
    EXPECT_TRUE(FramesUntil([&] { return video->IsLoaded(); }, c.loadedBy));
    EXPECT_TRUE(ready);
    EXPECT_TRUE(log.Has("rewarded loaded"));
    video->Show();
    Frame();
    if (c.showFails) {
      FramesUntil([&] { return log.HasPrefix("rewarded failed_to_show"); }, 1);
      EXPECT_TRUE(log.HasPrefix("rewarded failed_to_show: Show failed"));
      EXPECT_EQ(provider->showing(), Showing::None);
    } else {
      EXPECT_TRUE(log.Has("rewarded opening"));
      EXPECT_EQ(provider->showing(), Showing::Rewarded);
      EXPECT_FALSE(video->IsLoaded()) << "used up by showing";
      // Closes the advert without a tap; the closed event is in the log only after the next frame.
      provider->CloseShowing();
      Frame();
      EXPECT_TRUE(log.Has("rewarded closed"));
    }
  }
}

TEST_F(SampleAdsTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  provider->Initialize(nullptr);
  // Both passes use one provider, so the single reward counted at the end covers the two together.
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched to the end" : "closed early");
    Log log;
    auto video = provider->CreateRewarded("");
    log.Watch(*video, "v");
    video->LoadAd({});
    ASSERT_TRUE(FramesUntil([&] { return video->IsLoaded(); }, 2));
    video->Show();
    eng::Time::setTimeScale(0);  // what the game does while an advert covers the screen
    Frame();
    EXPECT_NEAR(provider->videoSecondsLeft(), 5.f - 1.f / 60, 1e-4);
    // With the frame above that makes 61 frames, or 5 - 61/60 = 3.98 s left, although game time
    // stands at zero.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(provider->videoSecondsLeft(), 5.f - 61.f / 60, 1e-3) << "counts down on unscaled time";
    // The window's pause holds the video too.
    eng::GamePause::Pause("test");
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(provider->videoSecondsLeft(), 5.f - 61.f / 60, 1e-3);
    eng::GamePause::Resume();
    // Set again so that the rest of the video runs with game time stopped, whatever scale the
    // resume left behind.
    eng::Time::setTimeScale(0);
    if (watch) {
      // 3.98 s are left, so 4.1 s are just enough to reach the end.
      EXPECT_TRUE(FramesUntil([&] { return log.Has("v reward"); }, 4.1));
      EXPECT_EQ(provider->showing(), Showing::Rewarded) << "the player still closes it";
      auto* label = provider->view()->Find("Rewarded/Card/Close_Btn/Text")->GetComponent<eng::Text>();
      EXPECT_EQ(label->text, "Close");
    } else {
      // Two of the remaining 3.98 s, so the tap below comes while the video is still running.
      for (int i = 0; i < 120; ++i) Frame();
    }
    TapOn("Rewarded/Card/Close_Btn");
    EXPECT_EQ(provider->showing(), Showing::None);
    Frame();
    EXPECT_TRUE(log.Has("v closed"));
    if (!watch) {
      // 400 frames are 6.7 s, longer than the whole video, so a countdown still running after the
      // close would pay within them.
      for (int i = 0; i < 400; ++i) Frame();
      EXPECT_FALSE(log.Has("v reward")) << "an early close never pays";
    }
    // The time scale is global and the next pass starts from normal time.
    eng::Time::setTimeScale(1);
  }
  EXPECT_EQ(provider->counters().rewardsPaid, 1);
}

TEST_F(SampleAdsTest, DestroyedAdvertLeavesTheScreenAndReportsNothing) {
  provider->Initialize(nullptr);
  Log log;
  auto inter = provider->CreateInterstitial("");
  log.Watch(*inter, "i");
  inter->LoadAd({});
  ASSERT_TRUE(FramesUntil([&] { return inter->IsLoaded(); }, 2));
  inter->Show();
  Frame();
  EXPECT_EQ(provider->showing(), Showing::Interstitial);
  // Giving up the advert while it covers the screen takes it down at once, with no frame needed.
  // The view itself stays; only the interstitial's part of it is switched off.
  inter.reset();
  EXPECT_EQ(provider->showing(), Showing::None);
  EXPECT_FALSE(provider->view()->Find("Interstitial")->activeSelf());

  auto second = provider->CreateRewarded("");
  log.Watch(*second, "r");
  second->LoadAd({});
  // Destroyed while the load is still under way. The second that follows is longer than the 0.6 s
  // a load takes in this mode, so a late answer would show in the log.
  second->Destroy();
  FramesUntil([] { return false; }, 1);
  EXPECT_FALSE(log.HasPrefix("r ")) << "a destroyed advert reports nothing";
}

TEST_F(SampleAdsTest, TappedBannerOpensItsPageUntilThePlayerGoesBack) {
  provider->Initialize(nullptr);
  Log log;
  auto banner = provider->CreateBanner("", eng::ads::AdSize::FullWidthAdaptive(), eng::ads::AdPosition::Bottom);
  log.Watch(*banner, "b");
  banner->LoadAd({});
  // No call to show it: a banner appears by itself once loaded.
  ASSERT_TRUE(FramesUntil([&] { return provider->bannerVisible(); }, 2));
  eng::Rect strip = ScreenRectOf("Banner");
  EXPECT_NEAR(strip.y, 0, 0.5) << "along the bottom";
  EXPECT_NEAR(strip.w, eng::Screen::width(), 0.5) << "the full width";
  TapOn("Banner");
  Frame();
  EXPECT_EQ(provider->showing(), Showing::BannerPage);
  EXPECT_TRUE(log.Has("b opening"));
  TapOn("BannerPage/Card/Back_Btn");
  Frame();
  EXPECT_TRUE(log.Has("b closed"));
  EXPECT_EQ(provider->showing(), Showing::None);
  EXPECT_FALSE(eng::BackHandlers::HandleBack()) << "with nothing on the screen, back is not the advert's";

  // The back key closes what covers the screen, and goes no further.
  int below = 0;
  // Stands for a game screen under the advert. It counts the call and returns true in one
  // expression, so it takes each back press that reaches it.
  eng::BackHandlers::Push([&] { return ++below > 0; });
  // The page opens within the call, so back can be pressed without a frame between.
  provider->TapBanner();
  EXPECT_EQ(provider->showing(), Showing::BannerPage);
  EXPECT_TRUE(eng::BackHandlers::HandleBack());
  EXPECT_EQ(provider->showing(), Showing::None);
  EXPECT_EQ(below, 0) << "the screen below did not see it";
  EXPECT_TRUE(eng::BackHandlers::HandleBack());
  EXPECT_EQ(below, 1);
  banner->Destroy();
  EXPECT_FALSE(provider->bannerVisible());
  EXPECT_FALSE(provider->view()->Find("Banner")->activeSelf());
}

// The same sample adverts show in the browser game: none of their texts may speak of a desktop.
TEST_F(SampleAdsTest, TheAdvertsTextsSayNothingOfWhereTheGameRuns) {
  provider->Initialize(nullptr);
  auto banner = provider->CreateBanner("", eng::ads::AdSize::FullWidthAdaptive(), eng::ads::AdPosition::Bottom);
  banner->LoadAd({});
  ASSERT_TRUE(FramesUntil([&] { return provider->bannerVisible(); }, 2));
  ASSERT_TRUE(provider->view());
  std::vector<eng::Text*> texts;
  // The flag takes in inactive objects too; the full-screen adverts are hidden at this point and
  // their texts would be missed otherwise.
  provider->view()->GetComponentsInChildren<eng::Text>(texts, true);
  // Keeps the loop below from passing on an empty list.
  ASSERT_GT(texts.size(), 5u) << "the banner, its page, the interstitial and the rewarded video";
  for (eng::Text* t : texts) {
    std::string lower = t->text;
    // Passing a negative char to tolower is undefined, and bytes beyond ASCII can be negative,
    // hence the cast to unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("desktop"), std::string::npos) << t->gameObject()->name() << ": " << t->text;
  }
}

// The controller over the sample provider, driven through the advert's own buttons; pictures of
// the banner, a rewarded video and an interstitial, checked at pixels.
TEST_F(SampleAdsTest, ControllerShowsTheSampleAdvertsAndPaysThroughTheirButtons) {
  if (!OpenWindow()) GTEST_SKIP() << "no offscreen video on this machine";
  // Installed before the controller is created, so that the controller's adverts come from this
  // provider.
  eng::ads::AdsSdk::Install(provider);
  UserData::SetRecentLevel(6);
  eng::GameObject::Create("GameAdvert")->AddComponent<GameAdvert>();
  GameAdvert* g = GameAdvert::instance;
  ASSERT_TRUE(FramesUntil([] { return GameAdvert::IsRewardReady(); }, 3));
  // The controller may not have made its interstitial yet, so the pointer is checked before it is
  // asked.
  ASSERT_TRUE(FramesUntil([&] { return g->interstitial && g->interstitial->IsLoaded(); }, 3));
  EXPECT_TRUE(provider->bannerVisible());

  Picture banner = Shot("ads_banner.png");
  eng::Rect strip = ScreenRectOf("Banner");
  EXPECT_TRUE(Near(banner.AtScreen({strip.x + strip.w * 0.75f, strip.y + strip.h * 0.2f}), Of(eng::palette::Paper)))
      << "the banner strip";
  EXPECT_TRUE(Near(banner.AtScreen({strip.x + strip.w * 0.5f, strip.yMax() + 30}), Of(eng::FrameRenderer::emptyColor)))
      << "nothing above the strip";

  int paid = 0;
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("DoubleDraw", [&] { ++paid; }));
  Frame();
  EXPECT_EQ(provider->showing(), Showing::Rewarded);
  EXPECT_EQ(eng::Time::timeScale(), 0.f) << "game time stops while the video covers the screen";
  for (int i = 0; i < 120; ++i) Frame();
  Picture video = Shot("ads_rewarded.png");
  eng::Rect art = ScreenRectOf("Rewarded/Card/Art");
  EXPECT_TRUE(Near(video.AtScreen({art.x + 12, art.center().y}), Of(eng::palette::Purple))) << "the video's picture";
  // This corner belongs to the banner strip while no advert covers it. The colour is so dark that
  // the default tolerance of 14 would accept near black, hence 3.
  EXPECT_TRUE(Near(video.AtScreen({6, 6}), {15, 20, 33}, 3)) << "the backdrop covers the screen, banner included";
  // 121 frames since the video came up leave 5 - 121/60 = 2.98 s, shown as 3.
  EXPECT_EQ(provider->view()->Find("Rewarded/Card/Countdown")->GetComponent<eng::Text>()->text, "3");

  ASSERT_TRUE(FramesUntil([&] { return provider->videoSecondsLeft() == 0.f; }, 3.1));
  TapOn("Rewarded/Card/Close_Btn");
  Frame();  // the close reaches the controller on the provider's next tick
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(paid, 0) << "half a second of game time after closing";
  // 32 frames are 0.53 s, just past the half second. It runs on game time, so it starts only once
  // the close has set the time scale back to 1.
  for (int i = 0; i < 32; ++i) Frame();
  EXPECT_EQ(paid, 1);

  // An early close through the skip button pays nothing.
  ASSERT_TRUE(FramesUntil([] { return GameAdvert::IsRewardReady(); }, 3));
  ASSERT_TRUE(GameAdvert::ShowRequestRewardBasedVideo("FreeAddKey", [&] { ++paid; }));
  // One second into a video of five.
  for (int i = 0; i < 60; ++i) Frame();
  TapOn("Rewarded/Card/Close_Btn");
  // Two seconds, well past the half-second delay after which a reward would have come.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(paid, 1);

  // An interstitial: the next decision with a score of 9999 at level 6 shows it.
  for (int i = 0; i < 5 * 60 + 10; ++i) Frame();  // past the watch window
  // With the 1 passed in the next call this makes the score of 9999.
  g->advertVar = 9998;
  GameAdvert::IsShowInterstitial(1);
  Frame();
  EXPECT_EQ(provider->showing(), Showing::Interstitial);
  Picture inter = Shot("ads_interstitial.png");
  eng::Rect interArt = ScreenRectOf("Interstitial/Card/Art");
  EXPECT_TRUE(Near(inter.AtScreen({interArt.x + 12, interArt.center().y}), Of(eng::palette::Blue)));
  eng::Rect close = ScreenRectOf("Interstitial/Card/Close_Btn");
  EXPECT_GT(close.center().y, eng::Screen::height() * 0.7f) << "the close button sits at the top";
  EXPECT_GT(close.center().x, eng::Screen::width() * 0.6f);
  TapOn("Interstitial/Card/Close_Btn");
  // The advert is gone with the tap itself, but the controller hears of it and restarts game time
  // only on the next frame.
  EXPECT_EQ(provider->showing(), Showing::None);
  Frame();
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(SampleAdsTest, DriverVerbSetsTheModeAndAsksForAdverts) {
  eng::ads::AdsSdk::Install(provider);
  UserData::SetRecentLevel(6);
  eng::GameObject::Create("GameAdvert")->AddComponent<GameAdvert>();
  eng::Driver driver;
  // The verbs work on the provider by reference; the fixture's member outlives this local driver.
  AddServiceVerbs(driver, *provider);
  auto run = [&](const std::string& line) { return nlohmann::json::parse(driver.RunLine(line)); };

  auto state = run("ads");
  EXPECT_EQ(state["ads"]["mode"], "fill");
  EXPECT_EQ(state["ads"]["off"], false);
  EXPECT_EQ(run("ads fail")["ads"]["mode"], "fail");
  EXPECT_EQ(run("ads noshow")["ads"]["mode"], "noshow");
  // Fill comes last because the rest of the test needs loads to succeed.
  EXPECT_EQ(run("ads fill")["ads"]["mode"], "fill");
  // No frame has run since the controller was created, so nothing can be loaded yet. The refused
  // request is not kept for later: the list of rewards below holds a single entry.
  auto notReady = run("ads reward DoubleDraw");
  EXPECT_EQ(notReady["shown"], false);
  ASSERT_TRUE(FramesUntil([] { return GameAdvert::IsRewardReady(); }, 3));
  EXPECT_EQ(run("ads reward DoubleDraw")["shown"], true);
  Frame();
  EXPECT_EQ(run("ads")["ads"]["showing"], "rewarded");
  // 302 frames take the five-second video past its end, so the close that follows counts as
  // watched.
  for (int i = 0; i < 5 * 60 + 2; ++i) Frame();
  EXPECT_EQ(run("ads close")["ok"], true);
  // 40 frames are 0.67 s, enough for the half-second delay before the reward is given.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(run("ads")["ads"]["rewards_given"], (nlohmann::json{"DoubleDraw"}));
  EXPECT_EQ(run("ads close")["ok"], false) << "nothing to close";
  // Scripted runs: full-screen adverts close by themselves.
  EXPECT_EQ(run("ads auto on")["ads"]["auto_close"], true);
  for (int i = 0; i < 6 * 60; ++i) Frame();  // past the watch window
  run("ads interstitial 10000");
  Frame();
  EXPECT_EQ(provider->showing(), Showing::Interstitial);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  // 62 frames are 1.03 s, just past the second after which the advert closes itself.
  for (int i = 0; i < 62; ++i) Frame();
  EXPECT_EQ(provider->showing(), Showing::None) << "closed after a second";
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(run("ads reward FreeAddKey")["shown"], true);
  // Seven seconds leave room for the five-second video, its automatic close and the delayed
  // reward.
  for (int i = 0; i < 7 * 60; ++i) Frame();
  EXPECT_EQ(run("ads")["ads"]["rewards_given"], (nlohmann::json{"DoubleDraw", "FreeAddKey"})) << "watched, closed";
  EXPECT_EQ(run("ads off")["ads"]["off"], true);
  // The choice is written to the preferences, and the banner comes down within the same call.
  EXPECT_EQ(eng::Prefs::GetInt("ads.off"), 1);
  EXPECT_FALSE(provider->bannerVisible());
  EXPECT_EQ(run("ads on")["ads"]["off"], false);
  auto bad = run("ads sometimes");
  // An unknown word is answered with an error that lists the modes, so a script's typing mistake
  // does not pass unnoticed.
  EXPECT_EQ(bad["ok"], false);
  EXPECT_NE(bad["error"].get<std::string>().find("fill, fail, noshow, slow"), std::string::npos);
}

}  // namespace
