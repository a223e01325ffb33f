// A small scene drawn offscreen and saved: sprites (tint, sorting), a line, a text with an emoji and
// a panel with a button, checked at chosen pixels of the saved picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/button.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "presentation_util.h"

using namespace eng;

namespace {

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  bool Load(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    w = s->w;
    h = s->h;
    px.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      std::memcpy(px.data() + size_t(y) * w * 4, static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                  size_t(w) * 4);
    SDL_FreeSurface(s);
    return true;
  }
  // Drawable coordinates (top-left origin).
  Pixel At(int x, int y) const {
    size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // Screen coordinates (bottom-left origin).
  Pixel AtScreen(Vec2 s) const { return At(int(s.x), h - 1 - int(s.y)); }
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};

::testing::AssertionResult Near(Pixel p, Pixel want, int tol = 12) {
  if (std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << "," << p.g << "," << p.b << ") is not near (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

std::string ShotDir() {
  if (const char* d = std::getenv("PIXELSHOT_SHOT_DIR")) return d;
  return ::testing::TempDir();
}

class RenderScreenshotTest : public ptest::PresentationTest {};

TEST_F(RenderScreenshotTest, SmallSceneIsDrawnWhereItShouldBe) {
  if (!OpenWindow()) GTEST_SKIP() << "no offscreen video on this machine";
  // World: 96 screen pixels per unit (half-height 5 on a 960-pixel screen), origin at the centre.
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0.2f, 0.3f, 0.5f, 1};

  auto sprite = [&](const char* name, std::shared_ptr<Sprite> s, Vec3 pos, Color tint, int order) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(s);
    r->color = tint;
    r->sortingOrder = order;
    return r;
  };
  auto white = SolidSprite(16, 16, 255, 255, 255, 16);  // one world unit square
  sprite("Red", SolidSprite(16, 16, 255, 0, 0, 16), {-1.5f, 2.f, 0}, Color::White(), 0);
  sprite("Tinted", white, {1.5f, 2.f, 0}, {0, 1, 0, 1}, 0);
  // Blue overlaps the red square's right half and draws above it by sorting order, even though it
  // was made first; the magenta square made later but ordered lower stays under the red one.
  sprite("Blue", white, {-0.75f, 2.f, 0}, {0, 0, 1, 1}, 5);
  sprite("UnderRed", white, {-1.5f, 2.f, 0}, {1, 0, 1, 1}, -1);
  // A half-transparent white square over the background.
  sprite("Faint", white, {1.5f, 0.5f, 0}, {1, 1, 1, 0.5f}, 0);

  GameObject* lineObj = GameObject::Create("Line");
  auto* line = lineObj->AddComponent<LineRenderer>();
  line->SetPositions({{-2, -1, 0}, {2, -1, 0}});
  line->startWidth = line->endWidth = 0.2f;
  line->startColor = line->endColor = {1, 1, 0, 1};

  // Interface: a panel with a button, and a large text with an emoji.
  GameObject* canvas = Canvas();
  GameObject* panel = StyleKit::MakePanel(canvas, "Panel", {800, 420}, {0, -520});
  Button* button = StyleKit::MakeButton(panel, "Go_Btn", "GO", StyleKit::ButtonColor::Green, {400, 160}, {0, -60});
  Text* text = StyleKit::MakeText(canvas, "Hello", "Hi \xF0\x9F\x98\x80", 140, palette::White, {1000, 200}, {0, 120},
                                  {0.5f, 0.5f}, TextAnchor::MiddleCenter, true);
  ASSERT_TRUE(button->GetComponent<Image>()->sprite) << "the style pictures are missing (tools/make_style.py)";
  // A plate on a world canvas above the squares, placed by the camera like a sprite.
  auto* world = eng::Canvas::Create("WorldCanvas");
  world->renderMode = eng::Canvas::RenderMode::WorldSpace;
  world->gameObject()->transform().SetPosition({0, 3.3f, 0});
  world->gameObject()->transform().SetLocalScale(0.01f);
  GameObject* plate = Box(world->gameObject(), "Plate", {200, 50});
  plate->AddComponent<Image>()->color = {1, 0, 1, 1};
  Frame();

  std::string file = ShotDir() + "/presentation_scene.png";
  std::string err;
  ASSERT_TRUE(FrameRenderer::Screenshot(file, &err)) << err;
  Picture pic;
  ASSERT_TRUE(pic.Load(file)) << IMG_GetError();
  ASSERT_EQ(pic.w, 540);
  ASSERT_EQ(pic.h, 960);

  auto W = [&](float x, float y) { return cam->WorldToScreenPoint({x, y, 0}).xy(); };
  EXPECT_TRUE(Near(pic.AtScreen(W(-4, -4)), {51, 77, 128})) << "background";
  EXPECT_TRUE(Near(pic.AtScreen(W(-1.8f, 2.f)), {255, 0, 0})) << "red square, left half";
  EXPECT_TRUE(Near(pic.AtScreen(W(-1.1f, 2.f)), {0, 0, 255})) << "blue drawn above red by sorting order";
  EXPECT_TRUE(Near(pic.AtScreen(W(1.5f, 2.f)), {0, 255, 0})) << "white square tinted green";
  EXPECT_TRUE(Near(pic.AtScreen(W(1.5f, 0.5f)), {153, 166, 191})) << "half-transparent white over the background";
  EXPECT_TRUE(Near(pic.AtScreen(W(0, -1)), {255, 255, 0})) << "the line";
  EXPECT_TRUE(Near(pic.AtScreen(W(0, -1.3f)), {51, 77, 128})) << "just off the line";
  EXPECT_TRUE(Near(pic.AtScreen(W(0.9f, 3.3f)), {255, 0, 255})) << "the world canvas's plate (2 x 0.5 units)";
  EXPECT_TRUE(Near(pic.AtScreen(W(1.1f, 3.3f)), {51, 77, 128})) << "beside the plate";

  // The panel's face (left of the button) and the button's face (left of its label).
  Rect panelRect = panel->GetComponent<RectTransform>()->ScreenRect();
  Rect buttonRect = button->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(pic.AtScreen({panelRect.x + 40, panelRect.center().y}), {255, 246, 230})) << "panel face";
  EXPECT_TRUE(Near(pic.AtScreen({buttonRect.x + 30, buttonRect.center().y + 10}), {76, 199, 100}, 20)) << "button face";

  // The text: white glyph pixels and the emoji's yellow, inside the text's rectangle.
  Rect tr = text->GetComponent<RectTransform>()->ScreenRect();
  int whitePx = 0, yellow = 0;
  for (int y = int(tr.y); y < int(tr.yMax()); ++y)
    for (int x = int(tr.x); x < int(tr.xMax()); ++x) {
      Pixel p = pic.AtScreen({float(x), float(y)});
      if (p.r > 240 && p.g > 240 && p.b > 240) ++whitePx;
      if (p.r > 200 && p.g > 150 && p.b < 90) ++yellow;
    }
  EXPECT_GT(whitePx, 200) << "the letters";
  EXPECT_GT(yellow, 200) << "the emoji in colour";
  // The emoji sits right of the letters.
  const TextLayout& layout = text->Layout(Canvas::scaleFactor());
  ASSERT_EQ(layout.runs.size(), 2u);
  EXPECT_FALSE(layout.runs[0].emoji);
  EXPECT_TRUE(layout.runs[1].emoji);
  EXPECT_GT(layout.runs[1].x, layout.runs[0].x);
  // Sprites of one picture in a row are one draw call; the whole frame takes only a few.
  EXPECT_LT(FrameRenderer::lastStats().drawCalls, 40);
}

TEST_F(RenderScreenshotTest, CameraViewportShiftsTheView) {
  if (!OpenWindow()) GTEST_SKIP() << "no offscreen video on this machine";
  GameObject* camObj = GameObject::Create("Cam");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 0, 1};
  GameObject* o = GameObject::Create("Square");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = SolidSprite(4, 4, 255, 255, 255, 4);
  Frame();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  auto whiteAt = [&](int x, int y) {
    size_t i = (size_t(y) * w + x) * 4;
    return px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200;
  };
  FrameRenderer::Draw();
  ASSERT_TRUE(Graphics::ReadPixels(px, w, h));
  // The unit square at the centre spans 96 pixels: 222..318 across.
  EXPECT_TRUE(whiteAt(225, 480));
  EXPECT_FALSE(whiteAt(215, 480));
  // A shake moves the viewport by a fraction of the screen: 0.05 of 540 = 27 pixels to the right.
  cam->rect = {0.05f, 0, 1, 1};
  FrameRenderer::Draw();
  ASSERT_TRUE(Graphics::ReadPixels(px, w, h));
  EXPECT_FALSE(whiteAt(240, 480));
  EXPECT_TRUE(whiteAt(252, 480));
  EXPECT_TRUE(whiteAt(340, 480));
  // World <-> screen conversions follow the viewport.
  Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 297.f, 0.01f);
  EXPECT_NEAR(s.y, 480.f, 0.01f);
  Vec3 back = cam->ScreenToWorldPoint({s.x, s.y, 10});
  EXPECT_NEAR(back.x, 0.f, 1e-4f);
  EXPECT_NEAR(back.z, 0.f, 1e-4f);
}

TEST_F(RenderScreenshotTest, EachNewPictureShowsItsOwnPixels) {
  if (!OpenWindow()) GTEST_SKIP() << "no offscreen video on this machine";
  GameObject* camObj = GameObject::Create("Cam");
  camObj->transform().SetPosition({0, 0, -10});
  camObj->AddComponent<Camera>();
  auto* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // Pictures of one name, made and dropped one after another (their memory may be reused): the GPU
  // copy follows the picture, not its name or address.
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  for (auto& c : colours) {
    r->sprite.reset();
    r->sprite = SolidSprite(4, 4, c[0], c[1], c[2], 4);
    FrameRenderer::Draw();
    ASSERT_TRUE(Graphics::ReadPixels(px, w, h));
    size_t i = (size_t(480) * w + 270) * 4;
    EXPECT_TRUE(Near({px[i], px[i + 1], px[i + 2]}, {c[0], c[1], c[2]}, 2));
  }
}

}  // namespace
