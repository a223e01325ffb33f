// The small animators: page snapping, the endless background, the flying coin's lifetime, the typing
// text, the stepping spinner, the one-way scaler and the pulsing button.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/screens/screen_fixture.h"
#include "ui/widgets.h"

namespace stest {
namespace {

// Fixture for the animators. Every test gets a new scene with one canvas, and time moves only
// through Frames(), at 1/60 s a frame, so an expected value can be worked out from a frame count:
// speed times frames over 60. The scene's frame hook drives the tweens, which means that a tweened
// animator stands still as well until a test runs frames.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFromScratch();
    scene = std::make_unique<eng::Scene>();
    scene->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
    // Running tweens go with the scene, so none is left to move an object that is gone.
    scene->AddClearHook([] { eng::Tweens::KillAll(); });
    canvas = eng::Canvas::Create("Canvas")->gameObject();
  }
  void TearDown() override {
    scene.reset();
    StartFromScratch();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }
  // A pager over `pages` pages whose turns are counted.
  ScrollPageTool* Pager(int pages) {
    // The view is 600 wide and the content 600 per page, so the scroller has 600 * (pages - 1) to
    // travel, and one page or none leaves nothing to scroll.
    GameObject* view = eng::CreateUIObject("View", canvas);
    view->GetComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400});
    GameObject* content = eng::CreateUIObject("Content", view);
    content->GetComponent<eng::RectTransform>()->Place({0, 0.5f}, {0, 0.5f}, {600.f * pages, 400});
    for (int i = 0; i < pages; ++i) eng::CreateUIObject("Page_" + std::to_string(i), content);
    auto* sr = view->AddComponent<eng::ScrollRect>();
    sr->content = content->GetComponent<eng::RectTransform>();
    sr->vertical = false;
    auto* tool = view->AddComponent<ScrollPageTool>();
    tool->uUIGrid = content;
    tool->onPageChanged = [this](int p) { notified.push_back(p); };
    // One frame lets the tool run before the caller reads its pages.
    Frames(1);
    return tool;
  }
  // Drags are given in real pixels while the limit is in reference pixels. At a scale factor of
  // 0.5, for example, 70 reference pixels are 35 real ones.
  float Px(float referencePixels) const { return referencePixels * eng::Canvas::scaleFactor(); }

  std::unique_ptr<eng::Scene> scene;
  GameObject* canvas = nullptr;
  std::vector<int> notified;
};

TEST_F(WidgetTest, PagesSitAtEvenStepsOfTheScroller) {
  struct Case {
    int pages;
    std::vector<float> positions;
  };
  // Page i of n sits at i / (n - 1), so five pages are 0.25 apart. A single page has no step to
  // divide by and sits at 0; with no pages the list is empty.
  for (const Case& c : {Case{5, {0, 0.25f, 0.5f, 0.75f, 1}}, Case{2, {0, 1}}, Case{1, {0}}, Case{0, {}}}) {
    ScrollPageTool* t = Pager(c.pages);
    EXPECT_EQ(t->GetTotalPages(), c.pages);
    // Asserted, not just expected, because the loop below indexes pageArray by the expected size.
    ASSERT_EQ(t->pageArray.size(), c.positions.size()) << c.pages;
    for (size_t i = 0; i < c.positions.size(); ++i) EXPECT_FLOAT_EQ(t->pageArray[i], c.positions[i]) << c.pages;
  }
}

TEST_F(WidgetTest, ASwipeTurnsThePageOnlyBeyondSeventyReferencePixels) {
  ScrollPageTool* t = Pager(3);
  t->SetCurrentPageIndex(1);
  EXPECT_TRUE(notified.empty()) << "setting the page tells no one";
  t->OnDragDistance(Px(300), Px(370));  // exactly 70 to the right
  EXPECT_EQ(t->GetCurrentPageIndex(), 1);
  t->OnDragDistance(Px(300), Px(371));  // 71 to the right: the previous page
  EXPECT_EQ(t->GetCurrentPageIndex(), 0);
  t->OnDragDistance(Px(300), Px(500));  // already on the first page
  EXPECT_EQ(t->GetCurrentPageIndex(), 0);
  // 200 pixels is more than twice the limit, yet each swipe turns one page only: 0 to 1, then 1 to
  // 2.
  t->OnDragDistance(Px(500), Px(300));
  t->OnDragDistance(Px(500), Px(300));
  EXPECT_EQ(t->GetCurrentPageIndex(), 2);
  t->OnDragDistance(Px(500), Px(300));  // leftward on the last page
  EXPECT_EQ(t->GetCurrentPageIndex(), 2);
  EXPECT_EQ(notified, (std::vector<int>{0, 1, 2})) << "only real page changes are told";
  // The last of three pages: 2 / (3 - 1) = 1.
  EXPECT_FLOAT_EQ(t->targetPagePosition, 1.f);
}

TEST_F(WidgetTest, TheScrollerGlidesToThePageAndHoldsStillWhileDragged) {
  ScrollPageTool* t = Pager(3);
  auto* sr = t->GetComponent<eng::ScrollRect>();
  t->ToRight();
  Frames(60);
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0.5f, 0.01f);
  t->isDrag = true;
  // A turn made during a drag is kept, not lost: the scroller stays at 0.5 now and glides on to 1
  // once the drag ends.
  t->ToRight();
  Frames(30);
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0.5f, 0.01f);
  t->isDrag = false;
  Frames(60);
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 1.f, 0.01f);
}

TEST_F(WidgetTest, BackgroundPiecesWrapRoundSeamlessly) {
  GameObject* holder = GameObject::Create("Back");
  auto* bg = holder->AddComponent<BG_Anim>();
  bg->endsenceX = 100;
  bg->speed_X = 60;  // one unit per frame
  GameObject* piece = GameObject::Create("Piece", holder);
  // One frame takes the piece from -149 to -150, which is 1.5 times endsenceX, and the jump of 300
  // is three times it. The z of 5 is there to show that the piece comes out at 0.
  piece->transform().SetLocalPosition({-149, 0, 5});
  bg->map.emplace_back(piece);
  bg->map.emplace_back(nullptr);  // an empty slot is skipped
  Frames(1);
  EXPECT_NEAR(piece->transform().localPosition().x, 150, 1e-3) << "at -150 it jumps on by 300";
  EXPECT_EQ(piece->transform().localPosition().z, 0);
  Frames(1);
  EXPECT_NEAR(piece->transform().localPosition().x, 149, 1e-3);
}

TEST_F(WidgetTest, AFlyingCoinIsRemovedAfterPointNineSecondsOfPhysicsTime) {
  // One flight is shorter than the coin's life and one longer, to show that the flight time does
  // not decide the removal.
  for (float flight : {0.5f, 3.f}) {
    GameObject* coin = eng::CreateUIObject("Coin", canvas);
    auto* anim = coin->AddComponent<Gold_Anim>();
    anim->time = flight;
    // The Ref turns false once the coin is destroyed; the raw pointer must not be used after that.
    // The limit of two seconds ends the loop even if the coin stays.
    eng::Ref<GameObject> ref(coin);
    anim->OnGoldAnimInit({100, 100, 0}, {400, 900, 0});
    EXPECT_EQ(coin->transform().localScale().x, 0.f) << "it starts too small to see";
    double start = eng::Time::fixedTime();
    while (ref && eng::Time::fixedTime() - start < 2.0) Frames(1);
    EXPECT_NEAR(eng::Time::fixedTime() - start, 0.92, 0.025) << "whatever its flight time (" << flight << ")";
  }
}

TEST_F(WidgetTest, ACoinReachesTheWallet) {
  GameObject* coin = eng::CreateUIObject("Coin", canvas);
  auto* anim = coin->AddComponent<Gold_Anim>();
  anim->OnGoldAnimInit({100, 100, 0}, {400, 900, 0});
  eng::Ref<GameObject> ref(coin);
  // 54 frames are 0.9 s, the age at which the coin is removed, so the count is tight: fewer frames
  // and it is still flying, a few more and it is gone.
  Frames(54);  // 0.2 + 0.2 + 0.5 s of flight
  ASSERT_TRUE(ref) << "still there as it lands";
  eng::Vec3 p = coin->transform().position();
  EXPECT_NEAR(p.x, 400, 1);
  EXPECT_NEAR(p.y, 900, 1);
  EXPECT_NEAR(coin->transform().localScale().x, 1.f, 1e-4);
}

TEST_F(WidgetTest, TheTypingTextAddsCharactersAndStartsOver) {
  auto typing = [&](const std::string& words, int first, float speed, float perChar) {
    GameObject* o = eng::CreateUIObject("Typing", canvas);
    auto* t = o->AddComponent<eng::Text>();
    t->text = words;
    auto* anim = o->AddComponent<LoadText_Anim>();
    anim->startShowCharNum = first;
    anim->speed = speed;
    anim->perCharSpeed = perChar;
    return t;
  };
  // The step is speed / perCharSpeed = 1/6 s, or ten frames, and the first seven characters show
  // from the first frame.
  eng::Text* t = typing("Loading...", 7, 1.f, 6.f);  // one more character every 1/6 s
  Frames(1);
  EXPECT_EQ(t->text, "Loading");
  Frames(10);
  EXPECT_EQ(t->text, "Loading.");
  Frames(10);
  EXPECT_EQ(t->text, "Loading..");
  // Two more steps: the first completes "Loading...", the second goes back to the first seven
  // characters.
  Frames(20);
  EXPECT_EQ(t->text, "Loading") << "once whole it starts over";
  // Characters, not bytes: a Japanese text types out one character at a time.
  eng::Text* jp = typing("ロード中です", 2, 1.f, 0.f);
  Frames(2);
  // These two characters take six bytes in UTF-8, so a cut counted in bytes would break the first
  // one.
  EXPECT_EQ(jp->text, "ロー");
  // Shorter than the first part: shown whole, every frame.
  eng::Text* shortText = typing("Go", 7, 0.2f, 1.f);
  Frames(3);
  EXPECT_EQ(shortText->text, "Go");
}

TEST_F(WidgetTest, TheSpinnerStepsFortyFiveDegreesEveryHalfSecond) {
  GameObject* o = eng::CreateUIObject("Spinner", canvas);
  o->AddComponent<LoadingImg_Anim>();
  // The checks fall at 29, 32 and 63 frames, to either side of the steps at 30 and 60, so rounding
  // in the summed time cannot tip them.
  Frames(29);
  EXPECT_EQ(o->transform().localEulerAngles().z, 0);
  Frames(3);
  EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, -45);
  Frames(31);
  EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, -90);
}

TEST_F(WidgetTest, TheScalerStopsExactlyAtItsEnd) {
  GameObject* o = eng::CreateUIObject("Scaler", canvas);
  auto* s = o->AddComponent<Scale_Anim>();
  s->startScale = 2;
  s->endScale = 1;
  s->scaleSpeed = 3;
  // Init puts the start scale on the object at once, so the fields must be set before it.
  s->Init();
  EXPECT_EQ(o->transform().localScale().x, 2);
  Frames(10);
  // 2 - 3 * 10/60 = 1.5. The end is reached after 20 frames, and the 30 that follow would
  // overshoot it if the last step were not cut to the end value.
  EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4);
  Frames(30);
  EXPECT_EQ(o->transform().localScale().x, 1.f);
  EXPECT_FALSE(s->isStart);
  // Growing works the same way up.
  s->startScale = 0;
  s->endScale = 1;
  s->Init();
  Frames(60);
  EXPECT_EQ(o->transform().localScale().y, 1.f);
}

TEST_F(WidgetTest, ThePulsingButtonRestsUprightWhenPaused) {
  GameObject* o = eng::CreateUIObject("Arsenal", canvas);
  auto* a = o->AddComponent<RotateAndScale_Anim>();
  Frames(1);
  EXPECT_FALSE(a->IsPlaying()) << "it starts paused";
  a->OnPlay();
  Frames(15);
  EXPECT_GT(o->transform().localScale().x, 1.05f);
  EXPECT_GT(o->transform().localEulerAngles().z, 10.f);
  Frames(30);  // back and forth: past the turn it comes back
  EXPECT_LT(o->transform().localEulerAngles().z, 40.f);
  a->OnPause();
  // The pause resets scale and angle within the call, with no frame between; the frames after it
  // show that nothing goes on pulsing.
  EXPECT_EQ(o->transform().localScale().x, 1.f);
  EXPECT_EQ(o->transform().localEulerAngles().z, 0.f);
  Frames(20);
  EXPECT_EQ(o->transform().localScale().x, 1.f);
}

}  // namespace
}  // namespace stest
