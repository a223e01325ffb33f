// Rectangle layout on the reference canvas at different window sizes, the conversions between
// reference, screen and window coordinates, and the geometry of image fills.
#include <cmath>

#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "presentation_util.h"

using namespace eng;

namespace {

class UILayoutTest : public ptest::PresentationTest {};

// Reference rectangle (top-left origin) of an element.
Rect RefRect(GameObject* o) { return UISpace::ScreenRectToReference(o->GetComponent<RectTransform>()->ScreenRect()); }

TEST_F(UILayoutTest, AnchoredElementsKeepTheirReferenceLayoutAtEveryWindowSize) {
  GameObject* canvas = Canvas();
  struct Elem {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, pos;
    Rect want;  // reference pixels, top-left origin
  };
  std::vector<Elem> elems = {
      {"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
      {"TopRight", {1, 1}, {1, 1}, {1, 1}, {300, 120}, {-20, -40}, {760, 40, 300, 120}},
      {"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {-100, 150}, {0, 30}, {50, 1740, 980, 150}},
      {"LeftHalf", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, -200}, {10, 0}, {10, 100, 540, 1720}},
  };
  for (auto& e : elems) {
    GameObject* o = eng::CreateUIObject(e.name, canvas);
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors(e.anchorMin, e.anchorMax);
    rt->SetPivot(e.pivot);
    rt->SetSizeDelta(e.sizeDelta);
    rt->SetAnchoredPosition(e.pos);
  }
  struct Size {
    float w, h;
    Rect game;  // the 9:16 play area inside the drawable surface
  };
  std::vector<Size> sizes = {{540, 960, {0, 0, 540, 960}},
                             {1080, 1920, {0, 0, 1080, 1920}},
                             {1000, 960, {230, 0, 540, 960}},    // wider: bars left and right
                             {720, 1600, {0, 160, 720, 1280}}};  // taller: bars above and below
  for (auto& sz : sizes) {
    Screen::SetDrawableSize(sz.w, sz.h);
    EXPECT_EQ(Screen::gameRect(), sz.game) << sz.w << "x" << sz.h;
    Canvas::RefreshAll();
    float k = sz.game.w / 1080.f;
    for (auto& e : elems) {
      GameObject* o = canvas->Find(e.name);
      Rect r = RefRect(o);
      EXPECT_NEAR(r.x, e.want.x, 0.01f) << e.name << " at " << sz.w << "x" << sz.h;
      EXPECT_NEAR(r.y, e.want.y, 0.01f) << e.name;
      EXPECT_NEAR(r.w, e.want.w, 0.01f) << e.name;
      EXPECT_NEAR(r.h, e.want.h, 0.01f) << e.name;
      // In screen pixels the element scales with the play area.
      Rect s = o->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_NEAR(s.w, e.want.w * k, 0.01f) << e.name;
      EXPECT_NEAR(s.x, e.want.x * k, 0.01f) << e.name;
    }
  }
  // The window's own coordinates (top-left, points) reach the same place through bars and HiDPI.
  Screen::SetDrawableSize(2000, 1920, 2.f);  // a 1000 x 960 window on a 2x display
  EXPECT_EQ(Screen::gameRect(), (Rect{460, 0, 1080, 1920}));
  Vec2 s = Screen::WindowToScreen({230 + 270, 480});  // the window's middle
  EXPECT_NEAR(s.x, 540.f, 1e-3f);
  EXPECT_NEAR(s.y, 960.f, 1e-3f);
  Vec2 back = UISpace::ScreenToReference(s);
  EXPECT_NEAR(back.x, 540.f, 1e-3f);
  EXPECT_NEAR(back.y, 960.f, 1e-3f);
}

TEST_F(UILayoutTest, ResizingAParentKeepsChildrenOnTheirAnchors) {
  GameObject* canvas = Canvas();
  GameObject* panel = Box(canvas, "Panel", {600, 400});
  GameObject* close = eng::CreateUIObject("Close", panel);
  auto* crt = close->GetComponent<RectTransform>();
  crt->Place({1, 1}, {1, 1}, {80, 80}, {-10, -10});
  GameObject* body = eng::CreateUIObject("Body", panel);
  body->GetComponent<RectTransform>()->Stretch(20, 20, 20, 100);
  Canvas::RefreshAll();
  EXPECT_EQ(RefRect(close), (Rect{750, 770, 80, 80}));
  EXPECT_EQ(RefRect(body), (Rect{260, 860, 560, 280}));
  panel->GetComponent<RectTransform>()->SetSizeDelta({800, 600});
  EXPECT_EQ(crt->anchoredPosition(), (Vec2{-10, -10}));
  EXPECT_EQ(RefRect(close), (Rect{850, 670, 80, 80}));
  EXPECT_EQ(RefRect(body), (Rect{160, 760, 760, 480}));
  // A tween-style move of the transform moves the element; the anchored position follows it.
  Transform& t = close->transform();
  t.SetLocalPosition(t.localPosition() + Vec3{-50, 0, 0});
  EXPECT_EQ(crt->anchoredPosition(), (Vec2{-60, -10}));
  // A scaled element grows about its pivot.
  panel->transform().SetLocalScale(0.5f);
  Rect small = RefRect(panel);
  EXPECT_EQ(small, (Rect{340, 810, 400, 300}));
}

TEST_F(UILayoutTest, WorldAndInterfaceMeetOnScreenPixels) {
  GameObject* camObj = GameObject::Create("Cam");
  camObj->transform().SetPosition({0, 1, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 8;  // 960 / 16 = 60 pixels per unit
  Vec3 ui = UISpace::WorldToUI(*cam, {2, 3, 0});
  EXPECT_NEAR(ui.x, 270 + 120, 1e-3f);
  EXPECT_NEAR(ui.y, 480 + 120, 1e-3f);
  // An element placed at that interface position sits over the world point.
  GameObject* canvas = Canvas();
  GameObject* marker = Box(canvas, "Marker", {10, 10});
  marker->transform().SetPosition(ui);
  EXPECT_NEAR(marker->GetComponent<RectTransform>()->ScreenRect().center().x, ui.x, 1e-3f);
  Vec3 w = UISpace::UIToWorld(*cam, ui);
  EXPECT_NEAR(w.x, 2.f, 1e-4f);
  EXPECT_NEAR(w.y, 3.f, 1e-4f);
  EXPECT_NEAR(w.z, 0.f, 1e-4f);
}

// Area of the triangles of a mesh, as a fraction of the element's rectangle.
float CoveredFraction(const std::vector<Image::Vertex>& mesh, const Rect& r) {
  double a = 0;
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    Vec2 p = mesh[i].pos, q = mesh[i + 1].pos, s = mesh[i + 2].pos;
    a += std::fabs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) * 0.5;
  }
  return float(a / (r.w * r.h));
}
bool Covers(const std::vector<Image::Vertex>& mesh, Vec2 pt) {
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    float d1 = cross(mesh[i].pos, mesh[i + 1].pos, pt), d2 = cross(mesh[i + 1].pos, mesh[i + 2].pos, pt),
          d3 = cross(mesh[i + 2].pos, mesh[i].pos, pt);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST_F(UILayoutTest, FillAmountsCoverTheRightPart) {
  GameObject* canvas = Canvas();
  GameObject* o = Box(canvas, "Fill", {200, 100});
  auto* img = o->AddComponent<Image>();
  img->type = Image::Type::Filled;
  using M = Image::FillMethod;
  // Probe points in normalised coordinates of the rectangle: one that must be filled, one that must not.
  struct Case {
    M method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 in, out;
  };
  std::vector<Case> cases = {
      {M::Horizontal, 0, true, 0.3f, {0.25f, 0.5f}, {0.35f, 0.5f}},
      {M::Horizontal, 1, true, 0.3f, {0.75f, 0.5f}, {0.65f, 0.5f}},
      {M::Vertical, 0, true, 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}},
      {M::Vertical, 1, true, 0.6f, {0.5f, 0.45f}, {0.5f, 0.35f}},
      // Full turn from the top, clockwise: the first quarter is the top-right quadrant.
      {M::Radial360, 2, true, 0.25f, {0.7f, 0.8f}, {0.3f, 0.8f}},
      {M::Radial360, 2, false, 0.25f, {0.3f, 0.8f}, {0.7f, 0.8f}},
      {M::Radial360, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},    // from the bottom, clockwise: the left half
      {M::Radial360, 2, true, 0.9f, {0.2f, 0.9f}, {0.45f, 0.95f}},  // all but the wedge left of the top
      {M::Radial90, 0, true, 0.5f, {0.1f, 0.9f}, {0.9f, 0.1f}},     // about the bottom-left corner
      {M::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},    // about the bottom edge
  };
  Rect r = img->rect();
  for (auto& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    auto mesh = img->BuildMesh();
    std::string what = "method " + std::to_string(int(c.method)) + " origin " + std::to_string(c.origin) +
                       (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
    // Radial fills turn by angle, not by area: on a 2:1 rectangle a quarter turn is still a quarter
    // of the area (a quadrant), half a turn half; other amounts are checked by their probes.
    if (c.method == M::Horizontal || c.method == M::Vertical || c.amount == 0.25f || c.amount == 0.5f) {
      EXPECT_NEAR(CoveredFraction(mesh, r), c.amount, 1e-3f) << what;
    }
    auto at = [&](Vec2 n) { return Vec2{r.x + n.x * r.w, r.y + n.y * r.h}; };
    EXPECT_TRUE(Covers(mesh, at(c.in))) << what;
    EXPECT_FALSE(Covers(mesh, at(c.out))) << what;
  }
  // The ends of the range.
  img->fillMethod = M::Radial360;
  img->fillAmount = 0;
  EXPECT_TRUE(img->BuildMesh().empty());
  img->fillAmount = 1;
  EXPECT_NEAR(CoveredFraction(img->BuildMesh(), r), 1.f, 1e-4f);
  img->fillAmount = 1.5f;  // clamped
  EXPECT_NEAR(CoveredFraction(img->BuildMesh(), r), 1.f, 1e-4f);
}

TEST_F(UILayoutTest, NineSliceKeepsItsEdges) {
  GameObject* canvas = Canvas();
  GameObject* o = Box(canvas, "Panel", {300, 200});
  auto* img = o->AddComponent<Image>();
  img->sprite = SolidSprite(96, 96, 255, 255, 255);
  img->type = Image::Type::Sliced;
  img->border = {30, 20, 30, 40};
  auto xs = [&] {
    std::vector<float> v;
    for (auto& m : img->BuildMesh()) v.push_back(m.pos.x);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  };
  EXPECT_EQ(xs(), (std::vector<float>{-150, -120, 120, 150}));
  EXPECT_EQ(img->BuildMesh().size(), 9u * 6u);
  // Narrower than both edges together: the edges shrink in proportion and the middle column goes.
  o->GetComponent<RectTransform>()->SetSizeDelta({40, 200});
  EXPECT_EQ(xs(), (std::vector<float>{-20, 0, 20}));
  img->fillCenter = false;
  o->GetComponent<RectTransform>()->SetSizeDelta({300, 200});
  EXPECT_EQ(img->BuildMesh().size(), 8u * 6u);
}

}  // namespace
