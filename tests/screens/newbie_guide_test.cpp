// The tutorial overlay on the real screens: a step completes only on a press that began on its
// target, it shows on whichever of its screens comes first, its place and hand, the saved step
// across a restart, the achievement toast held under a step, closing for good, and the shipped
// tutorial walked from the start button through aiming to the arsenal and back.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/core/log.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hollow_out_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "platform/window/window.h"
#include "screens/achievements_screen.h"
#include "screens/main_screen.h"
#include "screens/newbie_guide.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"
#include "ui/ui_helpers.h"

namespace stest {
namespace {

using eng::Vec2;
using eng::Vec3;

// Builds one step with a zero offset, so the highlight centres on the first target, and with
// restoreStep equal to step. A test that needs another offset, angle or restore step overwrites
// the field on the result.
NewbieGuideData MakeStep(int step, std::vector<int> screens, std::vector<std::string> targets,
                         std::vector<double> scale = {200, 200}, int animType = 0) {
  NewbieGuideData d;
  d.step = step;
  d.restoreStep = step;
  d.uiIds = std::move(screens);
  d.targetNames = std::move(targets);
  d.targetOffset = {0, 0};
  d.targetScale = std::move(scale);
  d.animType = animType;
  return d;
}

// A step lists its screens as plain ints, so the enum values are cast once here.
constexpr int kMain = static_cast<int>(ScreenId::UI_Main);
constexpr int kArsenal = static_cast<int>(ScreenId::UI_Arsenal);
constexpr int kHandbook = static_cast<int>(ScreenId::UI_Handbook);
constexpr int kToast = static_cast<int>(ScreenId::UI_AchievePrompt);

// The game with the tutorial switched on for the run. Tests that give their own steps replace the
// shipped ones before the overlay starts (it opens 0.05 s after the first frame).
class NewbieGuideTest : public GameSceneTest {
 protected:
  // The shipped table is copied before anything can replace it, and TearDown puts it back. Tests
  // that run several cases call TearDown and SetUp themselves, so each case starts from the
  // shipped steps again.
  void SetUp() override {
    shipped_ = ConfigTables::newbieConfig;
    GameSceneTest::SetUp();
  }
  // The scene goes first, so the switch and the step table do not change under a running overlay.
  void TearDown() override {
    GameSceneTest::TearDown();
    NewbieGuide::EnableForThisRun(false);
    ConfigTables::newbieConfig = shipped_;
  }
  // Puts the switch and the carried keys in place for the boot. Both fields must therefore be set
  // before SetUp is called; changing them afterwards has no effect on the running scene.
  void BeforeBoot() override {
    NewbieGuide::EnableForThisRun(switchOn);
    for (auto& [key, value] : carried) eng::Prefs::SetInt(key, value);
  }
  // The game quits and starts again: the scene goes, the store keeps the tutorial's keys and the
  // level (the store's own durability is tested with it).
  void Restart() {
    // The keys are read while the store still holds them, before the scene is torn down. Clearing
    // first means a second Restart carries the values of that moment and not those of the first.
    carried.clear();
    for (const char* key : {"NewbieGuideCurStep", "NewbieGuideRestoreStep"})
      carried.emplace_back(key, eng::Prefs::GetInt(key));
    carried.emplace_back("recentlevel", UserData::GetRecentLevel());
    // The test's steps are copied by value and put back after the boot, inside the short time
    // before the overlay opens. The base class's TearDown and SetUp are called on purpose:
    // shipped_ keeps what the first SetUp saved, and the test's steps stay in use.
    auto steps = ConfigTables::newbieConfig;
    GameSceneTest::TearDown();
    GameSceneTest::SetUp();
    ConfigTables::newbieConfig = steps;
  }
  void UseSteps(std::vector<NewbieGuideData> steps) { ConfigTables::newbieConfig.newbieGuide = std::move(steps); }

  NewbieGuide* Guide() const { return NewbieGuide::instance; }
  // Also false when there is no overlay at all, so a test can ask this without checking Guide()
  // first.
  bool Dimmed() const { return Guide() && ui::IsShown(Guide()->m_HollowOutMask_Obj); }
  // Until a step is shown and takes presses (1.1 s after its screen became current).
  void UntilPressable() {
    // Gives up after 6 s of game time. The failed ASSERT leaves only this helper and the calling
    // test goes on, so a step that never shows is usually followed by further failures there.
    const double until = eng::Time::time() + 6;
    auto ready = [this] { return Guide() && Guide()->isNewbie && !Guide()->isCreateAnim && Dimmed(); };
    while (!ready() && eng::Time::time() < until) Frames(1);
    ASSERT_TRUE(ready()) << "no step became pressable";
  }

  // The middle of an object on screen (an interface element, or a world object seen through the camera).
  Vec2 At(const std::string& path) const {
    GameObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    // The overlay's own conversion gives the point, which lets one helper serve both canvas
    // elements and world objects such as the aim line. The depth is dropped.
    Vec3 p = NewbieGuide::TargetPoint(o);
    return {p.x, p.y};
  }
  // Step sizes are in reference pixels and the finger is in screen pixels. At 540 x 960 the factor
  // is 0.5, so Ref({280, 0}) is 140 screen pixels to the right.
  static Vec2 Ref(Vec2 referencePixels) { return referencePixels * eng::Canvas::scaleFactor(); }
  // The player's finger, one frame per event.
  void Down(Vec2 screen) {
    eng::Input::InjectPress(screen);
    Frames(1);
  }
  void MoveTo(Vec2 screen) {
    eng::Input::InjectMove(screen);
    Frames(1);
  }
  void Up() {
    eng::Input::InjectRelease();
    Frames(1);
  }
  void Tap(Vec2 screen) {
    Down(screen);
    Up();
  }
  int SavedStep() const { return UserData::GetNewbieGuideCurStep(); }

  // Both are read in BeforeBoot, so a test sets them between TearDown and SetUp.
  bool switchOn = true;
  std::vector<std::pair<std::string, int>> carried;

 private:
  NewbieGuideConfig shipped_;
};

// ------------------------------------------------------------------------------------ the press test

TEST_F(NewbieGuideTest, AStepCompletesOnlyOnAPressThatBeganOnItsTarget) {
  const std::string start = "Canvas/UI_Main/m_StartGame_Btn_Obj";
  const std::string album = "Canvas/UI_Main/m_Handbook_Btn_Obj";
  // A step advances on where the finger went down, while the button's own click also needs the
  // release on it. The two results are listed apart because the second case advances the step and
  // yet does not start play.
  struct Case {
    const char* name;
    std::vector<int> screens;        // the step's screens
    std::function<Vec2()> down, up;  // where the finger goes down and where it comes up
    bool advances, playStarts;
  };
  // The hole is 700 x 300 over the 500 x 200 start button: room beside the button inside the hole.
  auto beside = [&] { return At(start) + Ref({280, 0}); };
  std::vector<Case> cases = {
      {"began and ended on the target", {kMain}, [&] { return At(start); }, [&] { return At(start); }, true, true},
      {"began on the target, ended off it",
       {kMain},
       [&] { return At(start); },
       [&] {
         return At(start) + Ref({0, 500});
       },
       true,
       false},
      {"began on the dimming over another button",
       {kMain},
       [&] { return At(album); },
       [&] { return At(album); },
       false,
       false},
      {"began in the hole beside the target, ended on it", {kMain}, beside, [&] { return At(start); }, false, false},
      {"on the target while the step waits for another screen",
       {kHandbook},
       [&] { return At(start); },
       [&] { return At(start); },
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once. Each case drops that scene and boots a new one,
    // and the framework's own TearDown clears up after the last.
    TearDown();
    SetUp();
    // The second step waits for the album, so finishing the first neither ends the tutorial nor
    // dims the home view again.
    UseSteps(
        {MakeStep(0, c.screens, {"m_StartGame_Btn_Obj"}, {700, 300}), MakeStep(1, {kHandbook}, {"m_Return_Btn_Obj"})});
    ToHome();
    // Just past the 1.1 s a step needs before it takes presses. UntilPressable would fail here,
    // because the case that waits for the album never dims the home view.
    Run(1.15);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Dimmed(), c.screens[0] == kMain);
    Down(c.down());
    MoveTo(c.up());
    Up();
    EXPECT_EQ(SavedStep(), c.advances ? 1 : 0);
    EXPECT_EQ(Shown("Canvas/UI_Main/m_Play_UI_Obj"), c.playStarts) << "the control under the hole does its own work";
    EXPECT_FALSE(Shown("Canvas/UI_Handbook")) << "the dimming keeps presses off everything else";
    if (c.advances) {
      EXPECT_FALSE(Dimmed());
    }
  }
}

TEST_F(NewbieGuideTest, ThePressIsNotTakenWhileTheStepIsStillBeingShown) {
  UseSteps({MakeStep(0, {kMain}, {"m_StartGame_Btn_Obj"})});
  // The 5 s limit is on the game clock itself and ends the loop if the step never shows; the
  // ASSERT below then reports it.
  while (!Dimmed() && eng::Time::time() < 5) {
    Frames(1);
    if (UIManager::CurUIID() == ScreenId::UI_Loading) {
      EXPECT_FALSE(Dimmed()) << "the loading screen is not the step's";
    }
  }
  const double shown = eng::Time::time();
  ASSERT_TRUE(Dimmed()) << "the home view came and the screen is dimmed at once";
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  // isCreateAnim stays true from the dimming until the hand appears, and a press in that time must
  // be lost both to the step and to the button beneath.
  ASSERT_TRUE(Guide()->isCreateAnim);
  EXPECT_EQ(Guide()->outMask->target(), nullptr) << "no hole yet: every press is caught";
  Tap(At("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  EXPECT_EQ(SavedStep(), 0);
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Play_UI_Obj"));
  // The time is counted from the moment of dimming. Subtracting the present time takes off the
  // frames the tap has already used, so the check falls at 1.02 s however many there were.
  Run(shown + 1.02 - eng::Time::time());  // 1.0 s in: the hole is open, the hand not yet
  EXPECT_NE(Guide()->outMask->target(), nullptr);
  EXPECT_TRUE(ui::IsShown(Guide()->m_TargetMash_Obj));
  EXPECT_FALSE(ui::IsShown(Guide()->m_Hand_Obj));
  EXPECT_TRUE(Guide()->isCreateAnim);
  // Moves on to 1.12 s, just past the point where the hand appears and presses begin to count.
  Run(shown + 1.12 - eng::Time::time());
  EXPECT_FALSE(Guide()->isCreateAnim);
  EXPECT_TRUE(ui::IsShown(Guide()->m_Hand_Obj));
  std::vector<int> reported;
  // Hooked up just before the press that counts, so the list holds exactly what that press
  // reports: the number of the step finished, 0, while the saved step is already 1.
  UserDataLinks::Get().OnStatistic_NewbieGuide = [&](int step) { reported.push_back(step); };
  Tap(At("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  EXPECT_EQ(SavedStep(), 1);
  EXPECT_EQ(reported, std::vector<int>{0}) << "the finished step goes to analytics";
}

// ----------------------------------------------------------------------------------- the screen test

class GuideScreensTest : public NewbieGuideTest, public ::testing::WithParamInterface<ScreenId> {};

// The handbook is listed first in both runs, so the run that opens the arsenal shows that order in
// the list does not matter.
TEST_P(GuideScreensTest, AStepListingTwoScreensShowsOnWhicheverBecomesCurrentFirst) {
  UseSteps({MakeStep(0, {kHandbook, kArsenal}, {"m_Return_Btn_Obj"})});
  ToHome();
  Run(1.5);
  EXPECT_FALSE(Dimmed()) << "the home view is not one of the step's screens";
  // This flag belongs to the overlay and is off while a step only waits. The manager has a flag of
  // the same name, which is on as soon as the overlay has opened for a player with steps left.
  EXPECT_FALSE(Guide()->isNewbie);
  UIManager::OpenUI(GetParam(), ScreenId::UI_None);
  Frames(1);
  EXPECT_TRUE(Dimmed());
  EXPECT_EQ(Guide()->uiID, GetParam());
  // Opens the other listed screen, which also matches the step, so only the rule that a shown step
  // keeps its screen can hold uiID where it was.
  UIManager::OpenUI(GetParam() == ScreenId::UI_Handbook ? ScreenId::UI_Arsenal : ScreenId::UI_Handbook, ScreenId::UI_None);
  Frames(1);
  EXPECT_EQ(Guide()->uiID, GetParam()) << "a step shown stays on its screen";
}

INSTANTIATE_TEST_SUITE_P(HandbookOrArsenal, GuideScreensTest, ::testing::Values(ScreenId::UI_Handbook, ScreenId::UI_Arsenal),
                         [](const ::testing::TestParamInfo<ScreenId>& p) {
                           return p.param == ScreenId::UI_Handbook ? "Handbook" : "Arsenal";
                         });

TEST_F(NewbieGuideTest, AStepWaitsWhileItsControlIsHidden) {
  // The arsenal button belongs to the HUD: on the home view it is there but hidden.
  UseSteps({MakeStep(0, {kMain}, {"m_Play_UI_Obj/m_OpenArsenal_Btn"})});
  ToHome();
  Run(1.5);
  EXPECT_FALSE(Dimmed());
  Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
  Frames(1);
  EXPECT_TRUE(Dimmed()) << "play began and the button is on view";
}

// ---------------------------------------------------------------------------- placement and the hand

TEST_F(NewbieGuideTest, TheHighlightStandsOnItsTargetInReferencePixels) {
  struct Case {
    Vec2 screen;
    std::vector<std::string> targets;
    std::vector<double> offset, scale;
    // The shift is the step's offset times the canvas factor. At 720 x 1280 the factor is 2/3, so
    // (100, -150) becomes (66.667, -100); at 540 x 960 it is 1/2, which gives (50, -75).
    Vec2 expectedShift;  // screen pixels from the target's middle
    bool outerShown;
  };
  const std::string start = "m_StartGame_Btn_Obj";
  std::vector<Case> cases = {
      {{720, 1280}, {start}, {100, -150}, {300, 200}, {66.667f, -100.f}, true},
      {{540, 960}, {start}, {100, -150}, {300, 200}, {50.f, -75.f}, true},
      {{540, 960}, {start}, {0, 0}, {0, -5}, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " scale " << c.scale[0]);
    TearDown();
    SetUp();
    // The size changes after the boot and the canvases are refreshed before the step is shown, so
    // both the overlay and the expected values use the new factor.
    eng::Screen::SetDrawableSize(c.screen.x, c.screen.y);
    eng::Canvas::RefreshAll();
    NewbieGuideData d = MakeStep(0, {kMain}, c.targets, c.scale);
    d.targetOffset = c.offset;
    UseSteps({d});
    ToHome();
    UntilPressable();
    const float s = eng::Canvas::scaleFactor();
    const Vec2 target = At("Canvas/UI_Main/" + start);
    auto* frame = Guide()->m_TargetMash_Obj->GetComponent<eng::RectTransform>();
    EXPECT_NEAR(frame->ScreenRect().center().x, target.x + c.expectedShift.x, 0.05f);
    EXPECT_NEAR(frame->ScreenRect().center().y, target.y + c.expectedShift.y, 0.05f);
    // A size of zero or less gives an empty highlight, and its outer frame is then not shown. At
    // 720 x 1280 a width of 300 comes out as 200 screen pixels.
    EXPECT_NEAR(frame->ScreenRect().w, std::max(0.f, static_cast<float>(c.scale[0])) * s, 0.05f);
    EXPECT_EQ(ui::IsShown(Guide()->m_PromptTargetMash_Obj), c.outerShown);
    if (c.outerShown) {
      auto* outer = Guide()->m_PromptTargetMash_Obj->GetComponent<eng::RectTransform>();
      // The outer frame is 60 reference pixels larger in all, 30 on each side, around the same
      // middle. For the 300 wide highlight at factor 2/3 that makes 240 screen pixels.
      EXPECT_NEAR(outer->ScreenRect().w, (c.scale[0] + 60) * s, 0.05f);
      EXPECT_NEAR(outer->ScreenRect().h, (c.scale[1] + 60) * s, 0.05f);
      EXPECT_NEAR(outer->ScreenRect().center().x, frame->ScreenRect().center().x, 0.05f);
    }
    // The step's offset moves the highlight but not the hand, so the hand is compared with the
    // bare target.
    Vec3 hand = Guide()->m_Hand_Obj->transform().position();
    EXPECT_NEAR(hand.x, target.x, 0.05f) << "the hand points at the target itself";
    EXPECT_NEAR(hand.y, target.y, 0.05f);
  }
}

TEST_F(NewbieGuideTest, WithNoTargetFoundTheOffsetAlonePlacesTheHighlight) {
  // Capturing starts before the step is shown, since that is when its target names are looked up
  // and the error is written.
  eng::LogCapture log;
  NewbieGuideData d = MakeStep(0, {kMain}, {"", "No_Such_Button"}, {300, 200});
  d.targetOffset = {120, -80};
  UseSteps({d});
  ToHome();
  UntilPressable();
  // The local position is in reference pixels, so the offset is compared as it stands, without the
  // canvas factor.
  Vec3 local = Guide()->m_TargetMash_Obj->transform().localPosition();
  EXPECT_NEAR(local.x, 120, 0.01f);
  EXPECT_NEAR(local.y, -80, 0.01f);
  EXPECT_TRUE(Guide()->targetObj_List.empty());
  bool named = false;
  for (const std::string& l : log.Lines()) named |= l.find("No_Such_Button") != std::string::npos;
  EXPECT_TRUE(named) << "a path that finds nothing is an error in the file and says which";
  Tap(At("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  EXPECT_EQ(SavedStep(), 0) << "nothing named can be pressed";
}

TEST_F(NewbieGuideTest, TheHandTapsOrDragsAndGoesWithTheStep) {
  struct Case {
    int animType;
    float angle;
  };
  // Kind 0 taps on the spot, kind 1 drags from the first target to the second, and kind 2 shows no
  // hand. The 30 degrees on the drag check that the step's angle reaches the hand.
  for (const Case& c : {Case{0, 0}, Case{1, 30}, Case{2, 0}}) {
    SCOPED_TRACE(c.animType);
    TearDown();
    SetUp();
    // The start button, and the album button as the drag's end.
    NewbieGuideData d = MakeStep(0, {kMain}, {"m_StartGame_Btn_Obj", "m_Handbook_Btn_Obj"}, {540, 240}, c.animType);
    d.animAngle = c.angle;
    UseSteps({d});
    ToHome();
    UntilPressable();
    GameObject* hand = Guide()->m_Hand_Obj.get();
    GameObject* picture = hand->GetChild(0);
    const auto& sprites = MainScreen::instance->m_HandAnim_Sprites;
    if (c.animType == 2) {
      EXPECT_FALSE(ui::IsShown(hand)) << "no hand for other kinds";
    } else {
      ASSERT_TRUE(ui::IsShown(hand));
      EXPECT_NEAR(hand->transform().eulerAngles().z, c.angle, 0.01f);
      const Vec2 from = At("Canvas/UI_Main/m_StartGame_Btn_Obj"), to = At("Canvas/UI_Main/m_Handbook_Btn_Obj");
      EXPECT_EQ(ui::GetSprite(picture), sprites[0]) << "raised first";
      // The picture swaps on a short cycle: raised at first, pressing at 0.25 s, and for a tap
      // raised again at 0.45 s. Both checks sit between swaps, so a frame more or less does not
      // matter.
      Run(0.25);
      EXPECT_EQ(ui::GetSprite(picture), sprites[1]) << "then pressing";
      if (c.animType == 0) {
        Run(0.2);
        EXPECT_EQ(ui::GetSprite(picture), sprites[0]);
        EXPECT_NEAR(hand->transform().position().x, from.x, 0.01f) << "a tap stays put";
      } else {
        // The drag is sampled at about 1.05 s, 1.95 s and 2.25 s after the step became pressable:
        // on the way, resting at the end, and back at the start of the next loop.
        Run(0.8);
        const Vec3 mid = hand->transform().position();
        // The album button lies to the left of the start button, so a hand on its way has an x
        // between the two, with 5 pixels of margin at either end.
        EXPECT_LT(mid.x, from.x - 5) << "on its way to the album button";
        EXPECT_GT(mid.x, to.x + 5);
        Run(0.9);
        EXPECT_NEAR(hand->transform().position().x, to.x, 0.5f);
        EXPECT_NEAR(hand->transform().position().y, to.y, 0.5f);
        Run(0.3);
        EXPECT_NEAR(hand->transform().position().x, from.x, 0.5f) << "the loop starts over from the target";
      }
    }
    Tap(At("Canvas/UI_Main/m_StartGame_Btn_Obj"));
    EXPECT_EQ(SavedStep(), 1);
    EXPECT_FALSE(ui::IsShown(hand));
    EXPECT_FALSE(Guide()->anim.IsActive());
    // Kill returns how many tweens it stopped, so 0 shows that none was left on the hand after the
    // step ended.
    EXPECT_EQ(eng::Tweens::Kill(&hand->transform()), 0) << "nothing moves the hand any more";
  }
}

// ------------------------------------------------------------------------------ saving and closing

TEST_F(NewbieGuideTest, TheReachedStepIsSavedAndAQuitRepeatsTheStepItLeft) {
  std::vector<NewbieGuideData> steps = {MakeStep(0, {kMain}, {"m_StartGame_Btn_Obj"}, {540, 240}),
                                        MakeStep(1, {kHandbook}, {"m_Return_Btn_Obj"}, {200, 200})};
  // A number that differs from the step's own shows which field is written as the restore step.
  // After the restart the overlay resumes at 1, so it goes by the saved current step and not by
  // the 7.
  steps[1].restoreStep = 7;
  UseSteps(steps);
  ToHome();
  UntilPressable();
  Tap(At("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  EXPECT_EQ(SavedStep(), 1);
  EXPECT_EQ(UserData::GetNewbieGuideRestoreStep(), 7) << "written as the next step loads";

  Restart();  // quit while step 1 waits for the album
  ToHome();
  ASSERT_NE(Guide(), nullptr) << "steps are left: the overlay opens again";
  EXPECT_EQ(Guide()->curStep, 1);
  EXPECT_TRUE(UIManager::Instance()->isNewbie);
  // Longer than a step needs to appear and become pressable, so the missing dimming means it is
  // waiting and not merely late.
  Run(1.2);
  EXPECT_FALSE(Dimmed()) << "the home view is not the album";
  Press("Canvas/UI_Main/m_Handbook_Btn_Obj");
  UntilPressable();
  Tap(At("Canvas/UI_Handbook/m_Return_Btn_Obj"));
  // Two steps numbered 0 and 1 make 2 the value for all done, and the next start then opens no
  // overlay.
  EXPECT_EQ(SavedStep(), 2);
  EXPECT_FALSE(Shown("Canvas/UI_Handbook")) << "the return button did its work";

  Restart();  // all steps done
  ToHome();
  EXPECT_FALSE(Shown("Canvas/UI_NewGuide"));
  EXPECT_FALSE(UIManager::Instance()->isNewbie);
}

// Three conditions must hold together: the switch is on, the stored level is at most 3, and the
// saved step is below the number of steps. Each case that stays closed breaks just one of them.
TEST_F(NewbieGuideTest, TheManagerOpensTheOverlayOnlyForANewPlayerWithStepsLeft) {
  struct Case {
    const char* name;
    bool switchOn;
    int level, savedStep;
    bool opens;
  };
  std::vector<Case> cases = {
      {"a new player", true, 1, 0, true},     {"level 3, a step left", true, 3, 1, true},
      {"level 4", true, 4, 0, false},         {"every step done", true, 1, 2, false},
      {"the switch off", false, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before SetUp, because the boot reads them through BeforeBoot.
    switchOn = c.switchOn;
    carried = {{"NewbieGuideCurStep", c.savedStep}, {"recentlevel", c.level}};
    TearDown();
    SetUp();
    UseSteps({MakeStep(0, {kMain}, {"m_StartGame_Btn_Obj"}), MakeStep(1, {kHandbook}, {"m_Return_Btn_Obj"})});
    // Enough for the overlay's opening at 0.05 s. The home view is not needed, as only the opening
    // is checked and not a step.
    Run(0.1);
    EXPECT_EQ(Shown("Canvas/UI_NewGuide"), c.opens);
    EXPECT_EQ(UIManager::Instance()->isNewbie, c.opens);
  }
}

TEST_F(NewbieGuideTest, CompletingTheLastStepClosesTheOverlayForGood) {
  UseSteps({MakeStep(0, {kMain}, {"m_StartGame_Btn_Obj"}, {540, 240})});
  ToHome();
  UntilPressable();
  const Vec2 start = At("Canvas/UI_Main/m_StartGame_Btn_Obj");
  Down(start);
  Up();
  // With a single step the saved number now equals the number of steps, which is what marks the
  // tutorial as finished at the next start.
  EXPECT_EQ(SavedStep(), 1);
  EXPECT_FALSE(Dimmed());
  EXPECT_FALSE(ui::IsShown(Guide()->m_TargetMash_Obj));
  EXPECT_FALSE(ui::IsShown(Guide()->m_PromptTargetMash_Obj));
  EXPECT_FALSE(ui::IsShown(Guide()->m_Info_Obj));
  EXPECT_FALSE(UIManager::Instance()->isNewbie);
  // The press only marks the overlay for closing and hides its parts; the object itself goes at
  // the next physics step, which is why the scene runs on before it is looked for.
  EXPECT_TRUE(Guide()->isClose);
  Run(0.05);  // a physics step
  EXPECT_FALSE(Shown("Canvas/UI_NewGuide"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  Tap(start);
  EXPECT_EQ(SavedStep(), 1) << "a second press does not advance again";
  // Opened once more by anything: it closes again at once and shows nothing.
  UIManager::OpenUI(ScreenId::UI_NewGuide, ScreenId::UI_None);
  EXPECT_TRUE(Shown("Canvas/UI_NewGuide"));
  Run(0.05);
  EXPECT_FALSE(Shown("Canvas/UI_NewGuide"));
  EXPECT_FALSE(Dimmed());
  EXPECT_EQ(SavedStep(), 1);
}

TEST_F(NewbieGuideTest, AStepNumberMissingFromTheFileLeavesTheTutorialClosed) {
  eng::LogCapture log;
  // Steps are found by their number and not by their place in the list. A new player starts at 0,
  // which neither entry has, although the list is not empty.
  UseSteps({MakeStep(1, {kMain}, {"m_StartGame_Btn_Obj"}), MakeStep(2, {kMain}, {"m_StartGame_Btn_Obj"})});
  ToHome();
  EXPECT_FALSE(Shown("Canvas/UI_NewGuide"));
  EXPECT_FALSE(UIManager::Instance()->isNewbie);
  bool said = false;
  for (const std::string& l : log.Lines()) said |= l.find("no step 0") != std::string::npos;
  EXPECT_TRUE(said);
  Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Play_UI_Obj")) << "the game goes on untouched";
}

// ------------------------------------------------------------------------------ the achievement toast

TEST_F(NewbieGuideTest, TheToastsTimerIsHeldWhileAStepShowsOverIt) {
  UseSteps({MakeStep(0, {kToast}, {"m_AchievePrompt_Item_Obj/m_Close_Btn_Obj"}, {110, 110})});
  ToHome();
  ASSERT_FALSE(ConfigTables::achieveConfig.achieves.empty());
  auto* toast = UIManager::Open<AchievementPrompt>(ScreenId::UI_AchievePrompt, ScreenId::UI_None);
  ASSERT_NE(toast, nullptr);
  toast->Init(ConfigTables::achieveConfig.achieves[0], 0, 1, 1);
  Frames(1);
  EXPECT_TRUE(Dimmed());
  // isStart is what lets the toast count down, so while it is false the time run below does not
  // use up the toast's life.
  EXPECT_FALSE(toast->isStart) << "the step holds the toast's timer";
  // Runs past the toast's whole showing time. It also takes the step beyond its opening animation,
  // so the tap that follows counts without a call to UntilPressable.
  Run(toast->showTime + 1);
  EXPECT_TRUE(toast->gameObject()->activeSelf()) << "still up after its five seconds";
  Tap(At("Canvas/UI_AchievePrompt/m_AchievePrompt_Item_Obj/m_Close_Btn_Obj"));
  EXPECT_EQ(SavedStep(), 1);
  EXPECT_FALSE(toast->gameObject()->activeSelf()) << "its close button closed it";
}

// ---------------------------------------------------------------------------- the shipped tutorial

TEST_F(NewbieGuideTest, TheAimingStepsWordsFollowTheEquippedWeaponsAimingStyle) {
  struct Case {
    int weapon;
    const char* key;
  };
  // Pistol: hold to fire. Bouncer: release to fire (the step's own words). Grenade launcher:
  // released at the point aimed at.
  const std::vector<Case> cases = {{0, "txt_guide_aim_hold"}, {4, "txt_loading_info_0"}, {1, "txt_guide_aim_target"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    TearDown();
    SetUp();
    ToHome();
    UntilPressable();
    // The weapon is changed while step 0 is up, before the tap that brings the aiming step, since
    // that step picks its words from the equipped weapon when it is shown.
    UserData::SetWeapon(c.weapon, 1);
    UserData::SetRecentWeapon(c.weapon);
    Tap(At("Canvas/UI_Main/m_StartGame_Btn_Obj"));
    ASSERT_EQ(SavedStep(), 1);
    UntilPressable();
    ASSERT_EQ(Guide()->animType, 1);
    EXPECT_EQ(Guide()->m_Info_Text->text, Texts::GetTxt(c.key));
  }
}

TEST_F(NewbieGuideTest, TheShippedTutorialLeadsFromTheStartButtonThroughAimingToTheArsenalAndBack) {
  const auto& steps = ConfigTables::newbieConfig.newbieGuide;
  ASSERT_EQ(steps.size(), 4u);
  for (size_t i = 0; i < steps.size(); ++i) {
    // Steps are looked up by number starting from 0, so a gap or a wrong first number in the
    // shipped table would stop the tutorial part way or keep it closed.
    EXPECT_EQ(steps[i].step, static_cast<int>(i)) << "numbered from 0 in order";
    EXPECT_FALSE(Texts::GetTxt(steps[i].infoText).empty()) << steps[i].infoText << " has a text";
  }
  ToHome();
  // 0: the start button.
  UntilPressable();
  EXPECT_EQ(Guide()->m_Info_Text->text, Texts::GetTxt("txt_guide_info_0"));
  Tap(At("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  ASSERT_EQ(SavedStep(), 1);
  ASSERT_TRUE(Shown("Canvas/UI_Main/m_Play_UI_Obj"));

  // 1: aiming. The hole stands over the aim line; a press outside it neither aims nor counts.
  UntilPressable();
  const Vec2 line = At("GameRoot/Player/Subline");
  auto* frame = Guide()->m_TargetMash_Obj->GetComponent<eng::RectTransform>();
  EXPECT_TRUE(frame->ScreenRect().Contains(line));
  EXPECT_EQ(Guide()->animType, 1);
  // Screen y grows upwards, so a smaller y is further down.
  EXPECT_LT(Guide()->animEndPos.y, line.y) << "the hand drags down from the line";
  // The level-1 pistol fires while held: the step says so rather than "let go".
  EXPECT_EQ(Guide()->m_Info_Text->text, Texts::GetTxt("txt_guide_aim_hold"));
  GameObject* shots = Game()->m_Buttle_Tra.get();
  const int before = shots->childCount();
  const Vec2 below = line - Ref({0, 150});
  // This press starts 400 above the line, outside the hole, yet ends at the same point as the good
  // press further down. Only the starting point differs between the two.
  Down(line + Ref({0, 400}));
  MoveTo(below);
  Run(0.3);
  Up();
  EXPECT_EQ(SavedStep(), 1);
  EXPECT_EQ(shots->childCount(), before) << "the dimming kept the weapon still";
  Down(line);
  MoveTo(below);
  Run(0.3);
  // Counted before the finger is lifted, because this weapon fires while held; the step itself is
  // checked after the release.
  EXPECT_GT(shots->childCount(), before) << "the press went through the hole: the weapon fires";
  Up();
  ASSERT_EQ(SavedStep(), 2);

  // 2: the arsenal button opens the arsenal.
  UntilPressable();
  EXPECT_EQ(Guide()->m_Info_Text->text, Texts::GetTxt("txt_guide_info_1"));
  Tap(At("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn"));
  ASSERT_EQ(SavedStep(), 3);
  ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Arsenal);

  // 3: the arsenal's return button, and the tutorial is over.
  UntilPressable();
  EXPECT_EQ(Guide()->uiID, ScreenId::UI_Arsenal);
  Tap(At("Canvas/UI_Arsenal/m_Retrun_Btn"));
  // Four steps make 4 the finished value. The press also did the button's own work, which is why
  // the home view is current again.
  EXPECT_EQ(SavedStep(), 4);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  Run(0.05);
  EXPECT_FALSE(Shown("Canvas/UI_NewGuide"));
  EXPECT_FALSE(UIManager::Instance()->isNewbie);
}

// --------------------------------------------------------------------------------------- pictures

// The brightness (0 to 255) of the picture around a point of the screen.
float Brightness(const std::string& file, Vec2 screen) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return -1;
  // Converted so that the bytes of each pixel are red, green, blue and alpha in that order,
  // whatever format the file was loaded in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // Screen points count y from the bottom and picture rows count from the top. In a picture 1280
  // high, y = 100 is row 1179.
  const int x = static_cast<int>(screen.x), y = s->h - 1 - static_cast<int>(screen.y);
  float sum = 0;
  int n = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      // The average is over 7 x 7 pixels, which evens out fine detail. Near an edge the
      // coordinates are clamped, so edge pixels count more than once and the sum still has 49
      // samples.
      const int px = std::clamp(x + dx, 0, s->w - 1), py = std::clamp(y + dy, 0, s->h - 1);
      const uint8_t* p = static_cast<uint8_t*>(s->pixels) + py * s->pitch + px * 4;
      sum += (p[0] + p[1] + p[2]) / 3.f;
      ++n;
    }
  SDL_FreeSurface(s);
  return sum / n;
}

class GuidePicturesTest : public PicturesOf<NewbieGuideTest> {
 protected:
  // The dimmed steps have few colours by design: only the file is wanted.
  std::string Shot(const std::string& name) { return PicturesOf::Shot(name, false); }
};

TEST_F(GuidePicturesTest, TheShippedStepsDimAllButTheirControl) {
  ToHome();
  UntilPressable();
  Run(0.25);  // the hand pressing
  const Vec2 start = At("Canvas/UI_Main/m_StartGame_Btn_Obj");
  // 170 to the left of the middle is still on the button, which reaches 250 to each side.
  const Vec2 button = start - Ref({170, 0});  // clear of the hand
  const Vec2 title = At("Canvas/UI_Main/m_NameIcon_Obj");
  const std::string step = Shot("guide_01_start_step");
  // Only the dimming is taken away for the second picture, with no frame run here between the two,
  // so the comparison measures the mask. It must be shown again before the tap below, which relies
  // on it.
  ui::Show(Guide()->m_HollowOutMask_Obj, false);
  const std::string plain = Shot("guide_00_start_step_undimmed");
  ui::Show(Guide()->m_HollowOutMask_Obj, true);
  EXPECT_NEAR(Brightness(step, button), Brightness(plain, button), 2) << "the button shows through the hole";
  EXPECT_LT(Brightness(step, title), Brightness(plain, title) * 0.5f) << "the rest is dimmed";
  Tap(start);
  UntilPressable();
  // Later than the pause used for the tap, because the drag needs longer before the hand is well
  // on its way.
  Run(0.9);  // the hand half-way down its drag
  Shot("guide_02_aim_step");
  const Vec2 line = At("GameRoot/Player/Subline");
  Down(line);
  MoveTo(line - Ref({0, 150}));
  Up();
  UntilPressable();
  Shot("guide_03_arsenal_step");
  Tap(At("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn"));
  UntilPressable();
  Shot("guide_04_arsenal_return_step");
  const Vec2 info = At("Canvas/UI_NewGuide/m_Info_Obj"), back = At("Canvas/UI_Arsenal/m_Retrun_Btn");
  EXPECT_LT(info.y, back.y) << "no room above the return button: the hint goes below it";
}

}  // namespace
}  // namespace stest
