// Leaving the window (focus lost, minimised, sent to the background, the driver's pause) during a
// level opens the game's own pause panel, the one the back key opens, and no overlay of the window's
// over it: the level stands still, sound is muted, and a real tap on Resume (or the back key) gives
// both back. Away from a level the window's own "tap to continue" overlay shows as before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/window/app_events.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"
#include "screens/main_screen.h"
#include "tests/screens/screen_fixture.h"

namespace stest {
namespace {

constexpr const char* kPanel = "Canvas/UI_Main/m_Pause_Obj";
constexpr const char* kResume = "Canvas/UI_Main/m_Pause_Obj/Card/m_Resume_Btn";

void WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  eng::Window::HandleEvent(e);
}

void SendEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  eng::Window::HandleEvent(e);
}

void Key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  eng::Window::HandleEvent(e);
}

// A left click in the window's top-left corner: pressed, then let go a frame later.
void LeftClick(const std::function<void()>& frame) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  eng::Window::HandleEvent(e);
  frame();
  e.type = SDL_MOUSEBUTTONUP;
  eng::Window::HandleEvent(e);
  frame();
}

struct Leave {
  const char* name;
  std::function<void()> leave;
};

std::vector<Leave> Leaves() {
  return {
      {"focus lost", [] { WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
      {"minimised", [] { WindowEvent(SDL_WINDOWEVENT_MINIMIZED); }},
      {"sent to the background", [] { SendEvent(SDL_APP_WILLENTERBACKGROUND); }},
      {"the driver's pause", [] { eng::Window::SimulateFocusLost(); }},
  };
}

class WindowPauseTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    resumed = 0;
    resumedListener = eng::AppEvents::OnResumed([this] { ++resumed; });
  }
  void TearDown() override {
    eng::AppEvents::Remove(resumedListener);
    eng::GamePause::Reset();
    eng::Audio::SetMuted(false);
    GameSceneTest::TearDown();
  }
  MainScreen* Main() const { return Screen<MainScreen>(ScreenId::UI_Main); }
  // A new game, a level started, and the window's focus lost during it.
  void FreshLevelLeftByFocus() {
    TearDown();
    SetUp();
    StartPlay();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  }
  int resumed = 0, resumedListener = 0;
};

TEST_F(WindowPauseTest, LeavingDuringALevelOpensThePausePanelAndResumeGivesItAllBack) {
  for (const Leave& l : Leaves()) {
    SCOPED_TRACE(l.name);
    TearDown();
    SetUp();
    StartPlay();
    ASSERT_TRUE(Main()->IsPlaying());
    l.leave();
    EXPECT_TRUE(Main()->isPaused);
    EXPECT_TRUE(Shown(kPanel)) << "the pause panel shows";
    EXPECT_TRUE(eng::GamePause::IsPaused());
    EXPECT_FALSE(eng::GamePause::ShowsOverlay()) << "no window overlay over the panel";
    EXPECT_TRUE(eng::Audio::IsMuted());
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    double t = eng::Time::time();
    Frames(30);
    EXPECT_EQ(eng::Time::time(), t) << "the level stands still under the panel";

    // Coming back, a click no longer just lifts an overlay: it reaches the game (here, off the
    // panel's buttons, it does nothing).
    LeftClick([this] { Frames(1); });
    EXPECT_TRUE(Main()->isPaused);
    EXPECT_EQ(resumed, 0);

    Tap(kResume);
    EXPECT_FALSE(Main()->isPaused);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_FALSE(eng::GamePause::IsPaused());
    EXPECT_FALSE(eng::Audio::IsMuted()) << "sound comes back with the level";
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(resumed, 1) << "the game's resumed listeners run once";
    Frames(10);
    EXPECT_GT(eng::Time::time(), t) << "the level goes on";
  }
}

TEST_F(WindowPauseTest, ThePanelOpenedByLeavingClosesByTheBackKeyAndHome) {
  struct Case {
    const char* name;
    std::function<void()> close;
    bool home;
  };
  std::vector<Case> cases = {
      {"Esc through the window", [] { Key(SDLK_ESCAPE); }, false},
      {"the panel's Home", [this] { Tap("Canvas/UI_Main/m_Pause_Obj/Card/m_Home_Btn"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLevelLeftByFocus();
    ASSERT_TRUE(Main()->isPaused);
    c.close();
    Frames(2);
    EXPECT_FALSE(Main()->isPaused);
    EXPECT_FALSE(eng::GamePause::IsPaused());
    EXPECT_FALSE(eng::Audio::IsMuted());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj"), c.home);
  }
}

TEST_F(WindowPauseTest, PausedByTheButtonThenLeavingKeepsOnePanelAndOnePause) {
  StartPlay();
  Tap("Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn");
  ASSERT_TRUE(Main()->isPaused);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(eng::GamePause::ShowsOverlay());
  EXPECT_TRUE(eng::Audio::IsMuted());
  // The driver's resume (the player is back) leaves the panel up and the level stopped.
  eng::GamePause::Resume();
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(eng::Audio::IsMuted());
  EXPECT_TRUE(Main()->isPaused);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  Tap(kResume);
  EXPECT_FALSE(Main()->isPaused);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(resumed, 1) << "the pause had already ended";
}

TEST_F(WindowPauseTest, AwayFromALevelTheWindowsOverlayShowsAsBefore) {
  struct Case {
    const char* name;
    std::function<void()> to;
  };
  std::vector<Case> cases = {
      {"the home view", [this] { ToHome(); }},
      {"the arsenal opened from a level",
       [this] {
         StartPlay();
         Tap("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn");
         Frames(1);
         ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Arsenal);
       }},
      {"a level an advert has stopped",
       [this] {
         StartPlay();
         eng::Time::setTimeScale(0.f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.to();
    float before = eng::Time::timeScale();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(eng::GamePause::ShowsOverlay());
    EXPECT_FALSE(Main()->isPaused);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    LeftClick([] {});  // the tap on the overlay
    EXPECT_FALSE(eng::GamePause::IsPaused());
    EXPECT_EQ(eng::Time::timeScale(), before);
    EXPECT_EQ(resumed, 1);
  }
}

// The click that brings the focus back lands wherever the pointer is, often on the panel's Home in its
// middle: that click is not a tap, a later one is.
TEST_F(WindowPauseTest, TheClickThatBringsTheFocusBackIsNotATapOnThePanel) {
  struct Case {
    const char* name;
    Uint32 after;  // milliseconds from the focus coming back to the click
    bool home;
  };
  const std::vector<Case> cases = {
      {"the same moment", 0, false},
      {"a fifth of a second later", 200, false},
      {"half a second later", 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLevelLeftByFocus();
    ASSERT_TRUE(Main()->isPaused);
    GameObject* home = Find("Canvas/UI_Main/m_Pause_Obj/Card/m_Home_Btn");
    ASSERT_NE(home, nullptr);
    eng::Canvas::RefreshAll();
    eng::Vec2 at = eng::Screen::ScreenToDrawable(home->GetComponent<eng::RectTransform>()->ScreenRect().center()) /
                   eng::Screen::pixelDensity();

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    e.window.timestamp = 10000;
    eng::Window::HandleEvent(e);
    Frames(1);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      SDL_Event b{};
      b.type = type;
      b.button.button = SDL_BUTTON_LEFT;
      b.button.x = static_cast<Sint32>(at.x);
      b.button.y = static_cast<Sint32>(at.y);
      b.button.timestamp = 10000 + c.after;
      eng::Window::HandleEvent(b);
      Frames(1);
    }
    EXPECT_EQ(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj"), c.home);
    EXPECT_EQ(Main()->isPaused, !c.home);
    if (!c.home) {
      Tap(kResume);
      EXPECT_FALSE(Main()->isPaused) << "the next tap reaches the panel";
      EXPECT_TRUE(Main()->IsPlaying());
    }
  }
}

}  // namespace
}  // namespace stest
