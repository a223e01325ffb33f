// The pause overlay a window or a hidden page leaves over the game speaks the player's language: its
// title and its hint are the language's own texts, drawn, in each of the seven languages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/presenter.h"
#include "config/texts.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/canvas.h"
#include "platform/window/app_events.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"

namespace stest {
namespace {

// Pauses the game, draws the overlay over a freshly rendered frame once per language, and cuts the
// rows holding its two lines out of the framebuffer. The English band is taken first and serves as
// the yardstick: each later band must hold enough bright pixels to prove text was drawn, and must
// differ from English on average. The key lookups are checked apart from the pixels, so a missing
// translation and a failed drawing show up as different failures.
class PauseOverlayTest : public PicturesOf<GameSceneTest> {
 protected:
  // The pause state is reached statically and outlives the fixture, so it is reset here; otherwise
  // the next test would start paused.
  void TearDown() override {
    eng::GamePause::Reset();
    GameSceneTest::TearDown();
  }
  // The overlay's two lines (reference pixels 880 to 1160 down the play area) as drawn now.
  std::vector<uint8_t> TextBand(const std::string& name) {
    // The frame has to come first: the overlay is painted on top of it, and both the PNG and the
    // pixel read take the combined result.
    eng::FrameRenderer::Draw();
    app::DrawPauseOverlay();
    EXPECT_TRUE(eng::Graphics::SavePNG(ShotDir() + "/pause_overlay_" + name + ".png"));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(eng::Graphics::ReadPixels(px, w, h));
    const eng::Rect game = eng::Screen::gameRect();
    const float s = eng::Canvas::scaleFactor();
    // The row number is cut to a whole number before it is multiplied by the row's bytes, so the
    // slice begins at a row's first pixel. With game.y 0 and a scale of 0.5 it covers rows 440 up
    // to 580, at the full width of the image.
    const size_t from = size_t(game.y + 880 * s) * w * 4, to = size_t(game.y + 1160 * s) * w * 4;
    return {px.begin() + long(from), px.begin() + long(to)};
  }
  static int LitPixels(const std::vector<uint8_t>& band) {
    int lit = 0;
    for (size_t i = 0; i + 3 < band.size(); i += 4) lit += band[i] > 200 && band[i + 1] > 200 && band[i + 2] > 200;
    return lit;
  }
  // Mean absolute difference per byte on a 0 to 255 scale, so identical bands give 0.
  static double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return a.empty() ? 0 : sum / double(a.size());
  }
};

TEST_F(PauseOverlayTest, ItsTitleAndHintAreInThePlayersLanguage) {
  ToHome();
  eng::GamePause::Pause("the window was left");
  ASSERT_TRUE(eng::GamePause::ShowsOverlay());
  Texts::SetLang(static_cast<int>(Lang::English));
  EXPECT_EQ(Texts::GetTxt(app::kPauseTitleKey), "Paused");
  EXPECT_EQ(Texts::GetTxt(app::kPauseTapKey), "Tap to continue");
  const std::vector<uint8_t> english = TextBand("English");
  EXPECT_GT(LitPixels(english), 500) << "the two lines are drawn";
  for (Lang lang :
       {Lang::Chinese, Lang::TraditionalChinese, Lang::Spain, Lang::Portugal, Lang::Russian, Lang::Japanese}) {
    Texts::SetLang(static_cast<int>(lang));
    const std::string name = Texts::LangName(static_cast<int>(lang));
    SCOPED_TRACE(name);
    for (const char* key : {app::kPauseTitleKey, app::kPauseTapKey}) {
      EXPECT_FALSE(Texts::GetTxt(key).empty()) << key;
      // English is switched on just for the comparison text; the language under test must be
      // restored before the lookup below and before TextBand draws.
      Texts::SetLang(static_cast<int>(Lang::English));
      const std::string inEnglish = Texts::GetTxt(key);
      Texts::SetLang(static_cast<int>(lang));
      EXPECT_NE(Texts::GetTxt(key), inEnglish) << key << " is not translated";
    }
    const std::vector<uint8_t> band = TextBand(name);
    EXPECT_GT(LitPixels(band), 300) << "the two lines are drawn";
    EXPECT_GT(Difference(band, english), 1.0) << "the lines read as in English";
  }
}

}  // namespace
}  // namespace stest
