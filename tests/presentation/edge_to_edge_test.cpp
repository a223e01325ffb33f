// A window of another shape than the play area: the 9:16 play area sits in the middle of the safe area,
// as large as fits, and only the backgrounds reach out to the window's edges (a covering world
// backdrop, interface bands and shades carried to the edges, a picture grown to cover), while the
// world's other objects and the interface's controls stay inside the play area.
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/image.h"
#include "presentation_util.h"

using namespace eng;

namespace {

class EdgeToEdgeTest : public ptest::PresentationTest {
 protected:
  void TearDown() override {
    Graphics::UseOffscreenSurface(0, 0);
    FrameRenderer::letterboxColor = {0, 0, 0, 1};
    Screen::SetDrawableSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    PresentationTest::TearDown();
  }
};

struct Surface {
  const char* name;
  float w, h, density;
  Insets safe;
};

// Phones of 19.5:9 and 20:9, a notched phone with its insets, a tablet in portrait, desktop windows
// wide, tall and square, a phone turned over with a notch at the side, and the play area's own shape.
const std::vector<Surface> kSurfaces = {
    {"9:16 (the headless desktop)", 540, 960, 1, {}},
    {"390 x 844 at 3 (19.5:9)", 1170, 2532, 3, {}},
    {"360 x 800 at 3 (20:9)", 1080, 2400, 3, {}},
    {"390 x 844 at 3, notch and home bar", 1170, 2532, 3, {0, 141, 0, 102}},
    {"768 x 1024 at 2 (tablet)", 1536, 2048, 2, {}},
    {"desktop 1280 x 720", 1280, 720, 1, {}},
    {"desktop 600 x 1400", 600, 1400, 1, {}},
    {"desktop 1000 x 1000", 1000, 1000, 1, {}},
    {"844 x 390 at 3, notch on the left", 2532, 1170, 3, {141, 0, 0, 63}},
};

TEST_F(EdgeToEdgeTest, ThePlayAreaIsTheLargest916InTheMiddleOfTheSafeArea) {
  for (const Surface& s : kSurfaces) {
    SCOPED_TRACE(s.name);
    Screen::SetDrawableSize(s.w, s.h, s.density, s.safe);
    const Rect game = Screen::gameRect(), safe = Screen::safeRect();
    EXPECT_EQ(safe,
              (Rect{s.safe.left, s.safe.top, s.w - s.safe.left - s.safe.right, s.h - s.safe.top - s.safe.bottom}));
    EXPECT_TRUE(safe.Contains(game)) << game.x << "," << game.y << " " << game.w << "x" << game.h;
    EXPECT_NEAR(game.w / game.h, 9.f / 16.f, 1.f / game.h);
    // As large as fits: it meets the safe area's sides or its top and bottom.
    EXPECT_TRUE(std::fabs(game.w - safe.w) <= 1 || std::fabs(game.h - safe.h) <= 1);
    EXPECT_NEAR(game.center().x, safe.center().x, 1.f);
    EXPECT_NEAR(game.center().y, safe.center().y, 1.f);
    // Screen coordinates stay those of the play area; the whole surface lies around it.
    const Rect all = Screen::surfaceInScreen();
    EXPECT_EQ(all.w, s.w);
    EXPECT_EQ(all.h, s.h);
    Vec2 corner = Screen::ScreenToDrawable({all.x, all.y});  // the surface's bottom-left corner
    EXPECT_NEAR(corner.x, 0.f, 1e-3f);
    EXPECT_NEAR(corner.y, s.h, 1e-3f);
    EXPECT_EQ(Screen::DrawableToScreen({game.x, game.yMax()}), (Vec2{0, 0}));
  }
}

// A drawn frame read back, with colour checks in drawable pixels.
struct Drawn {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  bool Is(int x, int y, int r, int g, int b, int tol = 6) const {
    size_t i = (size_t(y) * w + x) * 4;
    return std::abs(px[i] - r) <= tol && std::abs(px[i + 1] - g) <= tol && std::abs(px[i + 2] - b) <= tol;
  }
  int Count(int r, int g, int b) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += Is(x, y, r, g, b);
    return n;
  }
};

// The frame as a window of surface `s` shows it.
::testing::AssertionResult DrawOn(const Surface& s, Drawn& f) {
  if (!Graphics::UseOffscreenSurface(int(s.w), int(s.h))) return ::testing::AssertionFailure() << "no surface";
  Screen::SetDrawableSize(s.w, s.h, s.density, s.safe);
  FrameRenderer::Draw();
  if (!Graphics::ReadPixels(f.px, f.w, f.h)) return ::testing::AssertionFailure() << "no picture";
  if (f.w != int(s.w) || f.h != int(s.h)) return ::testing::AssertionFailure() << f.w << " x " << f.h;
  return ::testing::AssertionSuccess();
}

TEST_F(EdgeToEdgeTest, OnlyTheBackgroundsReachTheWindowsEdges) {
  if (!OpenWindow()) GTEST_SKIP() << "no offscreen video on this machine";
  // Magenta marks what nothing covers: the bars of a letterboxed picture, a bare camera background.
  FrameRenderer::letterboxColor = {1, 0, 1, 1};
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 8;
  cam->backgroundColor = {1, 0, 1, 1};
  // The backdrop, exactly as large as the play area's view (9 x 16 units): green.
  auto* back = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
  back->sprite = SolidSprite(9, 16, 0, 200, 0, 1);
  back->sortingOrder = -100;
  back->coversWindow = true;
  // A red block straddling the view's left edge and a yellow one above its top: what lies in the
  // world past the play area stays unseen.
  auto* red = GameObject::Create("Red")->AddComponent<SpriteRenderer>();
  red->sprite = SolidSprite(2, 2, 255, 0, 0, 1);
  red->transform().SetPosition({-4.5f, 0, 0});
  auto* yellow = GameObject::Create("Yellow")->AddComponent<SpriteRenderer>();
  yellow->sprite = SolidSprite(2, 2, 255, 255, 0, 1);
  yellow->transform().SetPosition({0, 9, 0});
  // The interface: a blue band along the bottom edge (carried to the edges), a white label-sized box
  // beside it at the left edge that is not (a control), and a grey bar well inside.
  GameObject* canvas = Canvas();
  auto box = [&](const char* name, Vec2 anchor, Vec2 size, Vec2 pos, Color c, Bleed bleed) {
    GameObject* o = eng::CreateUIObject(name, canvas);
    o->GetComponent<RectTransform>()->Place(anchor, anchor, size, pos);
    auto* img = o->AddComponent<Image>();
    img->color = c;
    img->bleed = bleed;
    return img;
  };
  box("Band", {0.5f, 0}, {1080, 160}, {}, {0, 0, 1, 1}, Bleed::Edges);
  box("Control", {0, 1}, {200, 200}, {}, {1, 1, 1, 1}, Bleed::None);
  box("Inner", {0.5f, 0.5f}, {400, 100}, {}, {0.5f, 0.5f, 0.5f, 1}, Bleed::Edges);

  for (const Surface& s : kSurfaces) {
    SCOPED_TRACE(s.name);
    Drawn f;
    ASSERT_TRUE(DrawOn(s, f));
    const Rect g = Screen::gameRect();
    EXPECT_EQ(f.Count(255, 0, 255), 0) << "bare margin pixels";
    const int gx0 = int(g.x), gx1 = int(g.xMax()) - 1, gy0 = int(g.y), gy1 = int(g.yMax()) - 1;
    const int midY = int(g.center().y);
    // The band: across the play area's bottom and, where there is a margin, down to the window's
    // bottom and out to its sides.
    EXPECT_TRUE(f.Is(int(g.center().x), gy1 - 2, 0, 0, 255));
    EXPECT_TRUE(f.Is(int(g.center().x), f.h - 1, 0, 0, 255));
    EXPECT_TRUE(f.Is(0, f.h - 1, 0, 0, 255));
    EXPECT_TRUE(f.Is(f.w - 1, f.h - 1, 0, 0, 255));
    if (gx0 > 0) {
      EXPECT_TRUE(f.Is(0, gy1 - 2, 0, 0, 255)) << "the band reaches the left edge";
      // Beside the play area the window shows the backdrop; the red block ends at the play area.
      EXPECT_TRUE(f.Is(0, midY, 0, 200, 0)) << "backdrop left of the play area";
      EXPECT_TRUE(f.Is(gx0 - 1, midY, 0, 200, 0)) << "the red block is cut at the play area's edge";
      EXPECT_TRUE(f.Is(0, gy0 + 2, 0, 200, 0)) << "the control stays inside";
    }
    EXPECT_TRUE(f.Is(gx0 + 2, midY, 255, 0, 0)) << "the red block inside the play area";
    EXPECT_TRUE(f.Is(gx0 + 2, gy0 + 2, 255, 255, 255)) << "the control in the play area's corner";
    if (gy0 > 0) {
      EXPECT_TRUE(f.Is(int(g.center().x), 0, 0, 200, 0)) << "backdrop above; the yellow block stays unseen";
      EXPECT_TRUE(f.Is(gx0 + 2, gy0 - 2, 0, 200, 0)) << "the control does not reach up";
    }
    EXPECT_TRUE(f.Is(gx1, midY, 0, 200, 0)) << "right of the red block, inside the play area";
    // A band inside the play area is not stretched: it touches no edge.
    int innerLeft = int(g.center().x - 200 * g.w / 1080) - 3;
    EXPECT_TRUE(f.Is(innerLeft, midY, 0, 200, 0));
    EXPECT_TRUE(f.Is(innerLeft + 6, midY, 128, 128, 128, 8));
    EXPECT_EQ(f.Count(255, 255, 0), 0) << "the yellow block beyond the top";
  }
}

TEST_F(EdgeToEdgeTest, ACoveringPictureGrowsAsOneAboutThePlayAreasMiddle) {
  if (!OpenWindow()) GTEST_SKIP() << "no offscreen video on this machine";
  FrameRenderer::letterboxColor = {1, 0, 1, 1};
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->AddComponent<Camera>()->backgroundColor = {1, 0, 1, 1};
  GameObject* canvas = Canvas();
  // A backdrop of two halves, left cyan and right orange, each 540 x 1920: grown as one, the seam stays
  // in the middle of the window and no margin stays bare.
  auto half = [&](const char* name, float x, Color c) {
    GameObject* o = eng::CreateUIObject(name, canvas);
    o->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {540, 1920}, {x, 0});
    auto* img = o->AddComponent<Image>();
    img->color = c;
    img->bleed = Bleed::Cover;
    img->raycastTarget = false;
  };
  half("Left", -270, {0, 1, 1, 1});
  half("Right", 270, {1, 0.5f, 0, 1});
  for (const Surface& s : kSurfaces) {
    SCOPED_TRACE(s.name);
    Drawn f;
    ASSERT_TRUE(DrawOn(s, f));
    EXPECT_EQ(f.Count(255, 0, 255), 0);
    const Rect g = Screen::gameRect();
    int seam = int(std::lround(g.center().x));
    EXPECT_TRUE(f.Is(seam - 3, f.h / 2, 0, 255, 255));
    EXPECT_TRUE(f.Is(seam + 3, f.h / 2, 255, 128, 0, 8));
    EXPECT_TRUE(f.Is(0, 0, 0, 255, 255));
    EXPECT_TRUE(f.Is(f.w - 1, f.h - 1, 255, 128, 0, 8));
  }
}

}  // namespace
