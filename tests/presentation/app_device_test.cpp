// What the application does around the game: back handlers, the pause while the window is left,
// the remembered window size; sound with and without a device; vibration, reachability and addresses.
#include <SDL.h>

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/device/haptics.h"
#include "platform/device/network.h"
#include "platform/store/settings_store.h"
#include "platform/window/app_events.h"
#include "presentation_util.h"

using namespace eng;

namespace {

class AppDeviceTest : public ptest::PresentationTest {
 protected:
  void TearDown() override {
    GamePause::Reset();
    AppEvents::Clear();
    BackHandlers::Clear();
    Audio::Close();
    Audio::SetMasterVolume(1);
    Audio::SetMuted(false);
    Prefs::DeleteAll();
    PresentationTest::TearDown();
  }
};

TEST_F(AppDeviceTest, BackClosesTheTopDialogFirst) {
  std::vector<std::string> closed;
  bool shopOpen = true, settingsOpen = true;
  BackHandlers::Push([&] {
    if (!shopOpen) return false;
    shopOpen = false;
    closed.push_back("shop");
    return true;
  });
  int settings = BackHandlers::Push([&] {
    if (!settingsOpen) return false;
    settingsOpen = false;
    closed.push_back("settings");
    return true;
  });
  EXPECT_TRUE(BackHandlers::HandleBack());
  EXPECT_TRUE(BackHandlers::HandleBack());  // settings has nothing left to close: the shop's turn
  EXPECT_FALSE(BackHandlers::HandleBack());
  EXPECT_EQ(closed, (std::vector<std::string>{"settings", "shop"}));
  BackHandlers::Remove(settings);
  EXPECT_EQ(BackHandlers::Count(), 1u);
}

TEST_F(AppDeviceTest, LeavingTheWindowPausesUntilThePlayerResumes) {
  int resumed = 0, paused = 0;
  AppEvents::OnResumed([&] { ++resumed; });
  AppEvents::OnPaused([&] { ++paused; });
  Time::setTimeScale(1);
  Input::InjectPress({10, 10});
  Frame();
  Window::SimulateFocusLost();
  EXPECT_TRUE(GamePause::IsPaused());
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(Audio::IsMuted());
  EXPECT_EQ(paused, 1);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "a held pointer is let go";
  double t = Time::time();
  Frame(10);
  EXPECT_EQ(Time::time(), t) << "game time stands still";
  Window::SimulateFocusLost();  // again: still one pause
  EXPECT_EQ(paused, 1);
  GamePause::Resume();
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FALSE(Audio::IsMuted());
  EXPECT_EQ(resumed, 1);
  GamePause::Resume();
  EXPECT_EQ(resumed, 1) << "no pause, no resume";

  // An advert had stopped time before the player left: coming back leaves it stopped.
  Time::setTimeScale(0);
  Window::SimulateFocusLost();
  GamePause::Resume();
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(resumed, 2);
}

TEST_F(AppDeviceTest, RememberedWindowSizeIsUsedWhenSane) {
  WindowConfig cfg;
  struct Case {
    const char* what;
    int w, h;  // stored; 0 = nothing stored
    int displayW, displayH;
    Vec2 want;
  };
  std::vector<Case> cases = {
      {"nothing stored, room enough", 0, 0, 1920, 1080, {540, 960}},
      {"nothing stored, low display", 0, 0, 1600, 900, {455, 810}},  // into 90 % of the height, 9:16 kept
      {"stored", 700, 1000, 1920, 1200, {700, 1000}},
      {"stored, larger than the display", 1400, 2000, 1600, 900, {455, 810}},
      {"stored, too small", 100, 100, 1920, 1080, {540, 960}},
  };
  for (auto& c : cases) {
    Prefs::DeleteAll();
    if (c.w) {
      Prefs::SetInt(Window::kPrefWidth, c.w);
      Prefs::SetInt(Window::kPrefHeight, c.h);
    }
    EXPECT_EQ(Window::ChooseSize(cfg, c.displayW, c.displayH), c.want) << c.what;
  }
  // A headless run always uses the configured size, so its pictures repeat.
  Prefs::SetInt(Window::kPrefWidth, 700);
  Prefs::SetInt(Window::kPrefHeight, 1000);
  cfg.headless = true;
  EXPECT_EQ(Window::ChooseSize(cfg, 0, 0), (Vec2{540, 960}));
}

std::shared_ptr<SoundClip> Click() {
  auto clip = Resources::LoadSound("SFX/ui_click");
  EXPECT_TRUE(clip) << "assets/SFX/ui_click.ogg";
  return clip;
}

TEST_F(AppDeviceTest, WithoutADeviceSoundIsSilentAndTheGamePlaysOn) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(Audio::Open());
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(Audio::backend(), Audio::Backend::Silent);
  EXPECT_EQ(log.Count("Audio: no audio device"), 1);
  auto clip = Click();
  ASSERT_TRUE(clip);
  ASSERT_GT(clip->length, 0.f);
  GameObject* o = GameObject::Create("Speaker");
  auto* s = o->AddComponent<AudioSource>();
  s->clip = clip;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 1);
  Frame(int(std::ceil(clip->length * 60)) + 1);
  EXPECT_FALSE(s->isPlaying()) << "a one-shot ends after its length";
  s->loop = true;
  s->Play();
  Frame(120);
  EXPECT_TRUE(s->isPlaying()) << "a loop goes on";
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "disabling stops it";
  EXPECT_EQ(log.Count("Audio:"), 1);
}

TEST_F(AppDeviceTest, SourcesPlayOnTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool device = Audio::Open();
  unsetenv("SDL_AUDIODRIVER");
  if (!device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  auto clip = Click();
  ASSERT_TRUE(clip);
  GameObject* o = GameObject::Create("Speaker");
  std::vector<AudioSource*> sources;
  // More sources than the first channels: the mixer makes room.
  for (int i = 0; i < 40; ++i) {
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->SetVolume(0.5f);
    s->Play();
    sources.push_back(s);
  }
  for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 40);
  EXPECT_FLOAT_EQ(sources[0]->clipLength(), clip->length);
  Audio::SetMasterVolume(0.25f);
  Audio::SetMuted(true);
  EXPECT_FLOAT_EQ(Audio::EffectiveMaster(), 0.f);
  Audio::SetMuted(false);
  EXPECT_FLOAT_EQ(Audio::EffectiveMaster(), 0.25f);
  sources[3]->Stop();
  EXPECT_FALSE(sources[3]->isPlaying());
  Component::Destroy(sources[4]);
  Frame();
  EXPECT_EQ(Audio::PlayingCount(), 38);
  // A source without a clip plays nothing.
  auto* empty = o->AddComponent<AudioSource>();
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_FLOAT_EQ(empty->clipLength(), 0.f);
}

TEST_F(AppDeviceTest, VibrationIsRecordedWithoutAController) {
  Haptics::ClearHistory();
  Haptics::DeviceVibrate();
  Haptics::Vibrate();
  Haptics::Play(HapticPreset::Selection);
  Haptics::Play(HapticPreset::HeavyImpact);
  const auto& h = Haptics::History();
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[0].kind, HapticKind::DeviceDefault);
  EXPECT_EQ(h[1].kind, HapticKind::Vibrate);
  EXPECT_EQ(h[2].kind, HapticKind::Preset);
  EXPECT_EQ(h[2].preset, HapticPreset::Selection);
  EXPECT_EQ(h[3].preset, HapticPreset::HeavyImpact);
  for (auto& r : h) EXPECT_FALSE(r.rumbled);
}

TEST_F(AppDeviceTest, ReachabilityCanBeSimulatedOffline) {
  Network::ClearSimulation();
  Prefs::SetInt(Network::kPrefSimulateOffline, 1);
  EXPECT_FALSE(Network::IsReachable());
  Prefs::SetInt(Network::kPrefSimulateOffline, 0);
  Network::SetSimulatedOffline(true);
  EXPECT_FALSE(Network::IsReachable());
  Network::SetSimulatedOffline(false);
  EXPECT_TRUE(Network::IsReachable());
  Network::ClearSimulation();
}

TEST_F(AppDeviceTest, OpeningAnAddress) {
  Url::ClearHistory();
  LogCapture log;
  // Without a window (or headless) the address is only recorded.
  EXPECT_TRUE(Url::Open("https://example.org/store"));
  EXPECT_FALSE(Url::Open("file:///etc/passwd"));
  EXPECT_FALSE(Url::Open("no scheme"));
  EXPECT_EQ(Url::Opened(), (std::vector<std::string>{"https://example.org/store"}));
  EXPECT_EQ(log.Count("Url: refused"), 2);
}

}  // namespace

namespace {

// The window's own events, on a real (offscreen) window: resizes are remembered, Esc goes back, F11
// toggles fullscreen, leaving pauses and a click resumes, mouse points land in screen coordinates.
TEST_F(AppDeviceTest, WindowEventsDriveTheGame) {
  Graphics::Detach();
  Window::Close();
  Prefs::DeleteAll();
  WindowConfig cfg;
  cfg.vsync = false;
  if (!Window::Open(cfg)) GTEST_SKIP() << "no video";
  SDL_Event e{};
  auto windowEvent = [&](Uint8 what, int a = 0, int b = 0) {
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return Window::HandleEvent(e);
  };
  auto key = [&](SDL_Keycode k, Uint16 mod = 0) {
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return Window::HandleEvent(e);
  };
  auto mouse = [&](Uint32 type, int x, int y) {
    e = SDL_Event{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return Window::HandleEvent(e);
  };

  SDL_SetWindowSize(Window::sdlWindow(), 600, 1000);
  windowEvent(SDL_WINDOWEVENT_RESIZED, 600, 1000);
  EXPECT_EQ(Prefs::GetInt(Window::kPrefWidth), 600);
  EXPECT_EQ(Prefs::GetInt(Window::kPrefHeight), 1000);
  Rect game = Screen::gameRect();
  EXPECT_NEAR(game.h, 1000.f, 1.f);
  EXPECT_NEAR(game.w / game.h, 9.f / 16.f, 0.002f);

  int backs = 0;
  BackHandlers::Push([&] { return ++backs > 0; });
  key(SDLK_ESCAPE);
  EXPECT_EQ(backs, 1);

  // A mouse press in the window's middle is the screen's middle.
  mouse(SDL_MOUSEBUTTONDOWN, 300, 500);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, game.w / 2, 1.f);
  EXPECT_NEAR(Input::mousePosition().y, game.h / 2, 1.f);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(GamePause::IsPaused());
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // While paused, keys and clicks resume instead of reaching the game (Esc too).
  key(SDLK_ESCAPE);
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_EQ(backs, 1);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(GamePause::IsPaused());
  mouse(SDL_MOUSEBUTTONDOWN, 300, 500);
  EXPECT_FALSE(GamePause::IsPaused());
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the resuming click is not a press";

  // Alt+Enter and F11 toggle desktop fullscreen (when the video driver can), and it is remembered.
  bool wasFull = Window::IsFullscreen();
  key(SDLK_RETURN, KMOD_LALT);
  if (Window::IsFullscreen() != wasFull) {
    EXPECT_EQ(Prefs::GetInt(Window::kPrefFullscreen), Window::IsFullscreen() ? 1 : 0);
    key(SDLK_F11);
    EXPECT_EQ(Window::IsFullscreen(), wasFull);
    EXPECT_EQ(Prefs::GetInt(Window::kPrefFullscreen), wasFull ? 1 : 0);
  }

  EXPECT_FALSE(windowEvent(SDL_WINDOWEVENT_CLOSE)) << "closing the window ends the run";
  Window::Close();
}

}  // namespace

namespace {

// The window shows the game's icon (the task bar and window lists read it); a picture that is not
// there leaves it unchanged.
TEST(WindowIconTest, TheWindowCarriesTheGamesIcon) {
  eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
  if (!ptest::PresentationTest::OpenWindow()) GTEST_SKIP() << "no offscreen window here";
  auto icon = eng::Resources::LoadTexture(eng::Window::kIconResource);
  ASSERT_TRUE(icon) << "the icon ships with the game's pictures";
  EXPECT_GE(icon->width, 64);
  EXPECT_EQ(icon->width, icon->height);
  EXPECT_TRUE(eng::Window::SetIcon(eng::Window::kIconResource));
  EXPECT_TRUE(eng::Window::HasIcon());
  EXPECT_FALSE(eng::Window::SetIcon("UI/no_such_icon"));
}

}  // namespace
