// The start-up screen a window shows before the interface is built goes on into the game's loading
// screen: its backdrop, its star and its bar's track lie where the loading screen draws them, on the
// desktop's screen, phones and a tablet, so the player sees one screen whose title and texts arrive,
// not one picture replaced by another. Its bar fills as told.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/start_screen.h"
#include "content/screens/screens.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/canvas.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"

namespace stest {
namespace {

using content::LoadingLook;

struct Frame {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

// A rectangle of the play area in reference pixels (from its top-left corner, y down).
struct RefBox {
  const char* name;
  float x, y, w, h;
};

class StartScreenTest : public PicturesOf<GameSceneTest> {
 protected:
  void TearDown() override {
    eng::Graphics::UseOffscreenSurface(0, 0);
    GameSceneTest::TearDown();
  }
  // The surface as drawn now, and saved as NAME.png for people to look at.
  Frame Draw(const std::string& name) {
    Frame f;
    Shot(name, false);
    EXPECT_TRUE(eng::Graphics::ReadPixels(f.rgba, f.w, f.h));
    return f;
  }
  // The start-up screen alone, as the window shows it before the game's first frame.
  Frame DrawStart(const app::StartScreen& start, float fill, const std::string& name) {
    int pass = eng::FrameRenderer::AddPass(900, [&] { start.Draw(fill, 0); });
    Frame f = Draw(name);
    eng::FrameRenderer::RemovePass(pass);
    return f;
  }
  // The mean difference of the two frames' colours (0 to 255) over `box`.
  static double Difference(const Frame& a, const Frame& b, const RefBox& box) {
    const eng::Rect game = eng::Screen::gameRect();
    const float s = eng::Canvas::scaleFactor();
    const int x0 = int(game.x + box.x * s), y0 = int(game.y + box.y * s);
    const int x1 = int(game.x + (box.x + box.w) * s), y1 = int(game.y + (box.y + box.h) * s);
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t *p = a.At(x, y), *q = b.At(x, y);
        for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
        n += 3;
      }
    return n ? sum / double(n) : 0;
  }
  // The share of `box`'s pixels that are gold or yellow.
  static double GoldShare(const Frame& f, const RefBox& box) {
    const eng::Rect game = eng::Screen::gameRect();
    const float s = eng::Canvas::scaleFactor();
    long gold = 0, n = 0;
    for (int y = int(game.y + box.y * s); y < int(game.y + (box.y + box.h) * s); ++y)
      for (int x = int(game.x + box.x * s); x < int(game.x + (box.x + box.w) * s); ++x, ++n) {
        const uint8_t* p = f.At(x, y);
        gold += p[0] > 200 && p[1] > 150 && p[2] < 120;
      }
    return n ? double(gold) / double(n) : 0;
  }
};

// The loading screen's star and bar (LoadingLook), and stretches of bare backdrop beside them; the
// title, the loading text and the tip come with the loading screen and are left out.
std::vector<RefBox> SharedParts() {
  const float starX = 540 + LoadingLook::kStarPos.x, starY = 960 - LoadingLook::kStarPos.y;
  const float barW = LoadingLook::kBarSize.x, barH = LoadingLook::kBarSize.y;
  const float barX = 540 + LoadingLook::kBarPos.x - barW / 2, barY = 1920 - LoadingLook::kBarPos.y - barH;
  return {
      {"the star", starX - 75, starY - 75, 150, 150},
      // The track's right part: the loading screen's bar has filled a hair at its left end.
      {"the bar's track", barX + barW * 0.25f, barY - 4, barW * 0.75f + 4, barH + 8},
      {"the backdrop above the star", 100, 640, 880, 180},
      {"the backdrop below the star", 100, 1080, 880, 200},
  };
}

struct Surface {
  const char* name;
  int w, h;
  float density;
};

TEST_F(StartScreenTest, ItsBackdropStarAndBarAreWhereTheLoadingScreenHasThem) {
  app::StartScreen start;
  start.Prepare();
  const Surface surfaces[] = {
      {"desktop 540 x 960", 540, 960, 1}, {"390 x 844 at 3", 1170, 2532, 3}, {"768 x 1024 at 2", 1536, 2048, 2}};
  for (const Surface& s : surfaces) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(eng::Graphics::UseOffscreenSurface(s.w, s.h));
    eng::Screen::SetDrawableSize(float(s.w), float(s.h), s.density);
    const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h);
    Frame before = DrawStart(start, 0, "start_screen_" + tag);
    if (UIManager::CurUIID() != ScreenId::UI_Loading) Frames(1);  // the loading screen opens
    ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Loading);
    Frame loading = Draw("start_screen_loading_" + tag);
    ASSERT_EQ(before.w, loading.w);
    for (const RefBox& box : SharedParts()) {
      EXPECT_LT(Difference(before, loading, box), 6.0) << box.name;
    }
    // And no blank: the star is there, yellow against the night.
    EXPECT_GT(GoldShare(before, SharedParts()[0]), 0.2);
  }
}

TEST_F(StartScreenTest, ItsBarFillsAsTold) {
  app::StartScreen start;
  start.Prepare();
  ASSERT_TRUE(eng::Graphics::UseOffscreenSurface(540, 960));
  eng::Screen::SetDrawableSize(540, 960);
  const float barW = LoadingLook::kBarSize.x, barH = LoadingLook::kBarSize.y;
  const float barX = 540 + LoadingLook::kBarPos.x - barW / 2, barY = 1920 - LoadingLook::kBarPos.y - barH;
  // A small patch of the bar's middle line at `share` of its length.
  auto gold = [&](const Frame& f, float share) {
    return GoldShare(f, {"the bar", barX + barW * share - 4, barY + barH / 2 - 4, 8, 8}) > 0.9;
  };
  struct Case {
    float fill;
    bool quarter, threeQuarters;
  };
  for (const Case& c : {Case{0, false, false}, Case{0.5f, true, false}, Case{1, true, true}}) {
    SCOPED_TRACE(c.fill);
    Frame f = DrawStart(start, c.fill, "start_screen_fill_" + std::to_string(int(c.fill * 100)));
    EXPECT_EQ(gold(f, 0.25f), c.quarter);
    EXPECT_EQ(gold(f, 0.75f), c.threeQuarters);
  }
}

}  // namespace
}  // namespace stest
