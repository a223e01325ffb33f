// The interface's pointer events: which element the pointer reaches, clicks, drags, masks and the
// hollow-out mask.
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/hollow_out_mask.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "presentation_util.h"

using namespace eng;

namespace {

class EventSystemTest : public ptest::PresentationTest {
 protected:
  // A button with an image, counting its clicks.
  Button* MakeButton(GameObject* parent, const char* name, Vec2 size, Vec2 pos, int* clicks) {
    GameObject* o = Box(parent, name, size, pos);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  static std::string FirstHit(Vec2 screen) {
    auto hits = EventSystem::RaycastAll(screen);
    return hits.empty() ? "" : hits.front().gameObject->name();
  }
};

// Records the drag events it gets.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  ENG_COMPONENT(DragProbe)
 public:
  int begins = 0, drags = 0, ends = 0;
  Vec2 lastPos;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData& e) override {
    ++drags;
    lastPos = e.position;
  }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};

TEST_F(EventSystemTest, NearestElementWins) {
  GameObject* canvas = Canvas();
  int a = 0, b = 0;
  MakeButton(canvas, "Under", {400, 400}, {}, &a);
  MakeButton(canvas, "Over", {200, 200}, {}, &b);  // a later sibling draws above
  Vec2 centre = Ref(540, 960);
  auto hits = EventSystem::RaycastAll(centre);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "Over");
  EXPECT_EQ(hits[1].gameObject->name(), "Under");
  EXPECT_GT(hits[0].depth, hits[1].depth);
  Tap(centre);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);
  // Beside the small button only the big one is under the pointer.
  Tap(Ref(540 - 150, 960));
  EXPECT_EQ(a, 1);

  // A canvas with a higher sorting order is nearer than anything on a lower one, whatever the
  // creation order; moving an element to the last sibling brings it to the front.
  GameObject* top = Canvas(5);
  int c = 0;
  MakeButton(top, "OnTop", {100, 100}, {}, &c);
  EXPECT_EQ(FirstHit(centre), "OnTop");
  top->SetActive(false);
  canvas->Find("Under")->SetAsLastSibling();
  EXPECT_EQ(FirstHit(centre), "Under");
}

TEST_F(EventSystemTest, HiddenOrDisabledElementsCatchNothing) {
  GameObject* canvas = Canvas();
  int under = 0, over = 0;
  MakeButton(canvas, "Under", {400, 400}, {}, &under);
  Button* top = MakeButton(canvas, "Over", {400, 400}, {}, &over);
  Vec2 centre = Ref(540, 960);
  struct Case {
    const char* what;
    std::function<void()> apply, undo;
  };
  std::vector<Case> cases = {
      {"object hidden", [&] { top->gameObject()->SetActive(false); }, [&] { top->gameObject()->SetActive(true); }},
      {"parent of the element hidden is not the case here; image disabled",
       [&] { top->GetComponent<Image>()->SetEnabled(false); }, [&] { top->GetComponent<Image>()->SetEnabled(true); }},
      {"does not catch the pointer", [&] { top->GetComponent<Image>()->raycastTarget = false; },
       [&] { top->GetComponent<Image>()->raycastTarget = true; }},
  };
  for (auto& c : cases) {
    c.apply();
    EXPECT_EQ(FirstHit(centre), "Under") << c.what;
    int before = under;
    Tap(centre);
    EXPECT_EQ(under, before + 1) << c.what;
    EXPECT_EQ(over, 0) << c.what;
    c.undo();
    EXPECT_EQ(FirstHit(centre), "Over") << c.what;
  }
  // A text over the button does not stand in the way (texts do not catch the pointer by default).
  GameObject* label = Box(top->gameObject(), "Label", {400, 400});
  label->AddComponent<Text>()->text = "label";
  Tap(centre);
  EXPECT_EQ(over, 1);
  // A hidden parent hides its children from the pointer too.
  canvas->SetActive(false);
  EXPECT_TRUE(EventSystem::RaycastAll(centre).empty());
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  GameObject* canvas = Canvas();
  int a = 0, b = 0;
  Button* left = MakeButton(canvas, "Left", {300, 300}, {-300, 0}, &a);
  MakeButton(canvas, "Right", {300, 300}, {300, 0}, &b);
  Vec2 l = Ref(240, 960), r = Ref(840, 960);
  // Pressed on one, released on the other: neither clicks.
  Input::InjectPress(l);
  Frame();
  EXPECT_TRUE(left->isPressed());
  Input::InjectMove(r);
  Frame();
  Input::InjectRelease();
  Frame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(left->isPressed());
  // Moving a little within the button still clicks.
  Input::InjectPress(l);
  Frame();
  Input::InjectMove(l + Vec2{30, 20});
  Frame();
  Input::InjectRelease();
  Frame();
  EXPECT_EQ(a, 1);
  // Not interactable: no click, and it still blocks what lies beneath.
  left->SetInteractable(false);
  Tap(l);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(FirstHit(l), "Left");
  // Pressed look while held.
  left->SetInteractable(true);
  Input::InjectPress(l);
  Frame();
  EXPECT_LT(left->GetComponent<Image>()->tint.r, 1.f);
  Input::InjectRelease();
  Frame();
  EXPECT_EQ(left->GetComponent<Image>()->tint, Color::White());
}

TEST_F(EventSystemTest, DragsBeginPastTheThresholdAndTakeThePressAway) {
  GameObject* canvas = Canvas();
  GameObject* area = Box(canvas, "Area", {800, 800});
  area->AddComponent<Image>();
  auto* probe = area->AddComponent<DragProbe>();
  int clicks = 0;
  MakeButton(area, "Inside", {200, 200}, {}, &clicks);
  Vec2 c = Ref(540, 960);
  const float step = EventSystem::dragThreshold * Canvas::scaleFactor();

  // Below the threshold: no drag, the button clicks.
  Input::InjectPress(c);
  Frame();
  Input::InjectMove(c + Vec2{step * 0.9f, 0});
  Frame();
  Input::InjectRelease();
  Frame();
  EXPECT_EQ(probe->begins, 0);
  EXPECT_EQ(clicks, 1);

  // Past it: the drag goes to the area (the nearest drag handler above the button), the press is
  // let go and no click follows, and the drag ends with the release.
  Input::InjectPress(c);
  Frame();
  Input::InjectMove(c + Vec2{step * 2, 0});
  Frame();
  Input::InjectMove(c + Vec2{step * 3, 0});
  Frame();
  Input::InjectRelease();
  Frame();
  EXPECT_EQ(probe->begins, 1);
  EXPECT_EQ(probe->drags, 2);
  EXPECT_EQ(probe->ends, 1);
  EXPECT_FLOAT_EQ(probe->lastPos.x, c.x + step * 3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MaskClipsThePointer) {
  GameObject* canvas = Canvas();
  GameObject* view = Box(canvas, "View", {400, 400});
  view->AddComponent<Mask>();
  int clicks = 0;
  MakeButton(view, "Wide", {1000, 200}, {}, &clicks);
  EXPECT_EQ(FirstHit(Ref(540, 960)), "Wide");
  EXPECT_EQ(FirstHit(Ref(540 + 300, 960)), "") << "outside the mask";
  Tap(Ref(540 + 300, 960));
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, HollowOutMaskPassesOnlyTheHole) {
  GameObject* canvas = Canvas();
  int target = 0, other = 0;
  Button* t = MakeButton(canvas, "Target", {200, 120}, {0, 300}, &target);
  MakeButton(canvas, "Other", {200, 120}, {0, -300}, &other);
  GameObject* dim = ptest::PresentationTest::Box(canvas, "Dim", {10, 10});
  dim->GetComponent<RectTransform>()->Stretch();
  auto* mask = dim->AddComponent<HollowOutMask>();
  Vec2 onTarget = Ref(540, 960 - 300), onOther = Ref(540, 960 + 300);

  // No target: the whole screen is blocked.
  EXPECT_EQ(FirstHit(onTarget), "Dim");
  Tap(onTarget);
  Tap(onOther);
  EXPECT_EQ(target + other, 0);

  // A hole over the target: hits inside reach it, the rest stays blocked.
  mask->SetTarget(t->GetComponent<RectTransform>());
  EXPECT_EQ(FirstHit(onTarget), "Target");
  Tap(onTarget);
  Tap(onOther);
  EXPECT_EQ(target, 1);
  EXPECT_EQ(other, 0);
  // Just outside the hole's edge is blocked.
  EXPECT_EQ(FirstHit(Ref(540 + 110, 960 - 300)), "Dim");

  mask->SetTarget(nullptr);
  Tap(onTarget);
  EXPECT_EQ(target, 1);
}

TEST_F(EventSystemTest, ScrollRectNormalisedPositionAndDrag) {
  GameObject* canvas = Canvas();
  GameObject* view = Box(canvas, "Scroll", {600, 400});
  view->AddComponent<Image>();
  view->AddComponent<Mask>();
  GameObject* content = eng::CreateUIObject("Content", view);
  auto* crt = content->GetComponent<RectTransform>();
  crt->Place({0, 0.5f}, {0, 0.5f}, {1800, 400});  // three pages, left edge on the view's
  crt->SetAnchoredPosition({0, 0});
  auto* sr = view->AddComponent<ScrollRect>();
  sr->content = crt;
  sr->vertical = false;
  EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 0.f);
  sr->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(crt->anchoredPosition().x, -600.f, 1e-3f);
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0.5f, 1e-5f);

  // Dragging left by 300 reference pixels scrolls on by a quarter of the scrollable width.
  const float s = Canvas::scaleFactor();
  Vec2 c = Ref(540, 960);
  Input::InjectPress(c);
  Frame();
  Input::InjectMove(c - Vec2{100 * s, 0});
  Frame();
  Input::InjectMove(c - Vec2{300 * s, 0});
  Frame();
  EXPECT_TRUE(sr->dragging());
  Input::InjectRelease();
  Frame();
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0.75f, 1e-3f);
  // Clamped at the end.
  Input::InjectPress(c);
  Frame();
  Input::InjectMove(c - Vec2{2000 * s, 0});
  Frame();
  Input::InjectRelease();
  Frame();
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 1.f, 1e-4f);
}

TEST_F(EventSystemTest, SliderFollowsThePointerAndShowsItsValue) {
  GameObject* canvas = Canvas();
  GameObject* bar = Box(canvas, "Bar", {800, 60});
  bar->AddComponent<Image>();
  GameObject* fill = eng::CreateUIObject("Fill", bar);
  fill->GetComponent<RectTransform>()->Stretch();
  auto* s = bar->AddComponent<Slider>();
  s->fillRect = fill->GetComponent<RectTransform>();
  s->SetMaxValue(40);
  float reported = -1;
  s->onValueChanged.AddListener([&](float v) { reported = v; });
  s->SetValue(10);
  EXPECT_FLOAT_EQ(reported, 10);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->size().x, 200.f);
  s->SetValue(99);
  EXPECT_FLOAT_EQ(s->value(), 40);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->size().x, 800.f);
  // A press three quarters along sets three quarters of the range.
  Input::InjectPress(Ref(140 + 600, 960));
  Frame();
  Input::InjectRelease();
  Frame();
  EXPECT_NEAR(s->value(), 30.f, 0.05f);
  // A progress bar (not interactable) ignores the pointer.
  s->SetInteractable(false);
  Tap(Ref(140 + 200, 960));
  EXPECT_NEAR(s->value(), 30.f, 0.05f);
}

TEST_F(EventSystemTest, WorldCanvasElementsAreHitWhereTheCameraShowsThem) {
  GameObject* camObj = GameObject::Create("Cam");
  camObj->transform().SetPosition({0, 0, -10});
  camObj->AddComponent<Camera>()->orthographicSize = 5;  // 96 pixels per unit
  // A bar floating at (1, 2) in the world, 100 x 40 reference units at 0.01 world units each.
  auto* canvas = eng::Canvas::Create("WorldCanvas");
  canvas->renderMode = eng::Canvas::RenderMode::WorldSpace;
  canvas->gameObject()->transform().SetPosition({1, 2, 0});
  canvas->gameObject()->transform().SetLocalScale(0.01f);
  canvas->GetComponent<RectTransform>()->SetSizeDelta({100, 40});
  int clicks = 0;
  MakeButton(canvas->gameObject(), "Bar", {100, 40}, {}, &clicks);
  Frame();
  Rect r = canvas->gameObject()->Find("Bar")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.center().x, 270 + 96, 1e-3f);
  EXPECT_NEAR(r.center().y, 480 + 192, 1e-3f);
  EXPECT_NEAR(r.w, 96, 1e-3f);
  EXPECT_EQ(FirstHit({366, 672}), "Bar");
  EXPECT_EQ(FirstHit({366, 672 + 30}), "");
  Tap({366, 672});
  EXPECT_EQ(clicks, 1);
  // An overlay element over the same spot is nearer, even when made earlier.
  GameObject* overlay = Canvas(-5);
  int overlayClicks = 0;
  Vec2 ref = UISpace::ScreenToReference({366, 672});
  MakeButton(overlay, "Cover", {100, 100}, {ref.x - 540, 960 - ref.y}, &overlayClicks);
  EXPECT_EQ(FirstHit({366, 672}), "Cover");
  overlay->SetActive(false);
  // The overlay canvas is not moved by the camera; the world canvas is.
  camObj->transform().SetPosition({1, 0, -10});
  EXPECT_EQ(FirstHit({366, 672}), "");
  EXPECT_EQ(FirstHit({270, 672}), "Bar");
}

}  // namespace
