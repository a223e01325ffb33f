// A phone turned on its side: the game pauses under the "turn your phone" card (during a level its own
// pause panel, elsewhere the window's overlay), no touch or key reaches anything while the card shows,
// and turned upright the game still waits for the player's tap. Tablets and mouse-driven windows of
// any shape are never asked to turn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/turn_card.h"
#include "config/texts.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/render/frame.h"
#include "platform/window/app_events.h"
#include "platform/window/turned_phone.h"
#include "platform/window/window.h"
#include "screens/main_screen.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"
#include "tests/screens/window_events.h"

namespace stest {
namespace {

using eng::TurnedPhone;

constexpr const char* kPanel = "Canvas/UI_Main/m_Pause_Obj";
constexpr const char* kResume = "Canvas/UI_Main/m_Pause_Obj/Card/m_Resume_Btn";

class TurnedPhoneTest : public GameSceneTest {
 protected:
  void TearDown() override {
    TurnedPhone::Reset();
    eng::GamePause::Reset();
    eng::Audio::SetMuted(false);
    GameSceneTest::TearDown();
  }
  MainScreen* Main() const { return Screen<MainScreen>(ScreenId::UI_Main); }
  // The phone turned on its side (844 x 390 points) and back (390 x 844).
  static void OnItsSide() { TurnedPhone::Update({844, 390}, true); }
  static void Upright() { TurnedPhone::Update({390, 844}, true); }
};

TEST_F(TurnedPhoneTest, OnlyAPhoneOnItsSideIsAskedToTurn) {
  struct Case {
    const char* name;
    eng::Vec2 points;
    bool touch, turned;
  };
  const Case cases[] = {
      {"a phone on its side", {844, 390}, true, true},
      {"a small phone on its side", {640, 360}, true, true},
      {"a phone upright", {390, 844}, true, false},
      {"a square touch window", {500, 500}, true, false},
      {"a tablet on its side", {1024, 768}, true, false},
      {"a 600-point-tall touch window on its side", {960, 600}, true, false},
      {"a wide desktop window", {1280, 720}, false, false},
      {"a short, wide desktop window", {800, 380}, false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TurnedPhone::IsTurned(c.points, c.touch), c.turned) << c.name;
}

TEST_F(TurnedPhoneTest, DuringALevelThePausePanelWaitsUnderTheCard) {
  StartPlay();
  ASSERT_TRUE(Main()->IsPlaying());
  OnItsSide();
  EXPECT_TRUE(TurnedPhone::Showing());
  EXPECT_TRUE(eng::GamePause::IsPaused());
  EXPECT_TRUE(Shown(kPanel)) << "the level's own pause panel holds the pause";
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_TRUE(eng::Audio::IsMuted());
  double t = eng::Time::time();
  // Neither touches nor the back key reach the panel while the card shows.
  Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
  Frames(1);
  Finger(SDL_FINGERUP, 0.5f, 0.5f);
  Key(SDLK_ESCAPE);
  Frames(30);
  EXPECT_TRUE(Main()->isPaused);
  EXPECT_FALSE(eng::Input::IsPressed());
  EXPECT_EQ(eng::Time::time(), t);
  // Upright again: the card goes, the panel stays until the player resumes.
  Upright();
  EXPECT_FALSE(TurnedPhone::Showing());
  Frames(10);
  EXPECT_TRUE(Main()->isPaused);
  EXPECT_EQ(eng::Time::time(), t);
  Tap(kResume);
  EXPECT_FALSE(eng::GamePause::IsPaused());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  Frames(5);
  EXPECT_GT(eng::Time::time(), t);
}

TEST_F(TurnedPhoneTest, AwayFromALevelTheOverlayWaitsForATapOnceUpright) {
  ToHome();
  OnItsSide();
  ASSERT_TRUE(eng::GamePause::ShowsOverlay());
  // A tap under the card does not lift the overlay.
  Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 0.5f, 0.5f);
  EXPECT_TRUE(eng::GamePause::IsPaused());
  // Turning it on its side again and back changes nothing more; the first tap upright resumes.
  OnItsSide();
  Upright();
  EXPECT_TRUE(eng::GamePause::ShowsOverlay());
  Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
  EXPECT_FALSE(eng::GamePause::IsPaused());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(TurnedPhoneTest, TabletsAndDesktopWindowsPlayOn) {
  StartPlay();
  for (eng::Vec2 size : {eng::Vec2{1024, 768}, eng::Vec2{768, 1024}}) TurnedPhone::Update(size, true);
  for (eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{600, 1400}}) TurnedPhone::Update(size, false);
  EXPECT_FALSE(TurnedPhone::Showing());
  EXPECT_FALSE(eng::GamePause::IsPaused());
  EXPECT_FALSE(Main()->isPaused);
}

class TurnCardPicture : public PicturesOf<TurnedPhoneTest> {
 protected:
  void TearDown() override {
    eng::Graphics::UseOffscreenSurface(0, 0);
    TurnedPhoneTest::TearDown();
  }
};

TEST_F(TurnCardPicture, TheCardCoversTheWindowAndSpeaksThePlayersLanguage) {
  ToHome();
  // 844 x 390 at 3.
  ASSERT_TRUE(eng::Graphics::UseOffscreenSurface(2532, 1170));
  eng::Screen::SetDrawableSize(2532, 1170, 3);
  OnItsSide();
  for (int lang : {static_cast<int>(Lang::English), static_cast<int>(Lang::Japanese)}) {
    Texts::SetLang(lang);
    SCOPED_TRACE(Texts::LangName(lang));
    EXPECT_NE(Texts::GetTxt(app::kTurnTitleKey), app::kTurnTitleKey);
    eng::FrameRenderer::Draw();
    app::DrawTurnCard();
    std::string file = ShotDir() + "/turn_card_" + Texts::LangName(lang) + ".png";
    ASSERT_TRUE(eng::Graphics::SavePNG(file));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(eng::Graphics::ReadPixels(px, w, h));
    // Dark to every edge (the play field's backdrop shows nowhere), with white lines of text in the
    // lower half.
    auto dark = [&](int x, int y) {
      const uint8_t* p = &px[(size_t(y) * w + x) * 4];
      return p[0] < 40 && p[1] < 40 && p[2] < 50;
    };
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, 2}, {3, h / 2}})
      EXPECT_TRUE(dark(x, y)) << x << "," << y;
    int white = 0;
    for (int y = h / 2; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        white += p[0] > 220 && p[1] > 220 && p[2] > 220;
      }
    EXPECT_GT(white, 3000) << file;
  }
}

}  // namespace
}  // namespace stest
