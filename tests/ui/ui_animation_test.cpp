// The interface animation presets, frame by frame through the scene: the slides and their
// overshoot, zooms, pulses, turns, the swing, the fade, the panel turned in, replaying when the
// element is shown again, looping, and the settings that could never reach an end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "platform/window/screen.h"
#include "ui/ui_animation.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using Type = UIAnimation::AnimationType;

constexpr float kEps = 1e-3f;

class UIAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::Reset();
    eng::Time::setTimeScale(1.f);
    eng::Screen::SetDrawableSize(540, 960);
    scene = std::make_unique<eng::Scene>();
    canvas = eng::Canvas::Create("Canvas")->gameObject();
    // A screen that is built hidden and shown later, as every screen of the game is.
    screen = eng::CreateUIObject("Screen", canvas);
    screen->GetComponent<eng::RectTransform>()->Stretch();
    screen->SetActive(false);
  }
  void TearDown() override { scene.reset(); }
  // A new scene for the next case of a table.
  void Fresh() {
    scene.reset();
    SetUp();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }
  // An element at rest at `pos` (from the screen's centre) carrying the animation `type`.
  UIAnimation* Element(Type type, Vec2 size = {100, 100}, Vec2 pos = {120, -40}) {
    GameObject* o = eng::CreateUIObject("Element", screen);
    o->GetComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    auto* a = o->AddComponent<UIAnimation>();
    a->animtype = type;
    a->autoPlay = true;
    return a;
  }
  void Show() { screen->SetActive(true); }
  static Vec2 At(UIAnimation* a) { return a->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition(); }
  static float ZAngle(const GameObject* o) {
    float z = std::fmod(o->transform().localEulerAngles().z, 360.f);
    return z < 0 ? z + 360.f : z;
  }

  std::unique_ptr<eng::Scene> scene;
  GameObject* canvas = nullptr;
  GameObject* screen = nullptr;
};

// ------------------------------------------------------------------------------------------ slides

TEST_F(UIAnimationTest, SlidesArriveAndSettleFrameByFrame) {
  struct Case {
    Type type;
    Vec2 size;
    float speed;
    bool vertical;
    std::vector<float> offsets;  // the moving coordinate minus the resting one, frame by frame
  };
  // A 100-wide slide at 10 a frame arrives on frame 10; the horizontal overshoot has no room to
  // pass the place (out and back end at once), so the run reports done two frames later. A
  // 90-high one at 30 a frame arrives on frame 3 and goes out on that frame, 10 (a third of the
  // speed) at a time, to 50 past its place, then back.
  std::vector<float> left = {-90, -80, -70, -60, -50, -40, -30, -20, -10, 0, 0, 0};
  std::vector<float> right = {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0, 0};
  std::vector<Case> cases = {
      {Type::MoveLeftIn, {100, 60}, 10, false, left},
      {Type::MoveRightIn, {100, 60}, 10, false, right},
      {Type::MoveTopIn, {300, 90}, 30, true, {60, 30, -10, -20, -30, -40, -50, -40, -30, -20, -10, 0, 0}},
      {Type::MoveBottomIn, {300, 90}, 30, true, {-60, -30, 10, 20, 30, 40, 50, 40, 30, 20, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Fresh();
    UIAnimation* a = Element(c.type, c.size);
    a->movespeed = c.speed;
    Show();
    const Vec2 rest{120, -40};
    Vec2 start = At(a);
    if (c.vertical) {
      EXPECT_NEAR(start.x, rest.x, kEps);
      EXPECT_NEAR(start.y, rest.y + (c.type == Type::MoveTopIn ? c.size.y : -c.size.y), kEps);
    } else {
      EXPECT_NEAR(start.x, rest.x + (c.type == Type::MoveLeftIn ? -c.size.x : c.size.x), kEps);
      EXPECT_NEAR(start.y, rest.y, kEps);
    }
    for (size_t f = 0; f < c.offsets.size(); ++f) {
      Frames(1);
      Vec2 p = At(a);
      float off = c.vertical ? p.y - rest.y : p.x - rest.x;
      EXPECT_NEAR(off, c.offsets[f], kEps) << "frame " << f + 1;
      EXPECT_NEAR(c.vertical ? p.x : p.y, c.vertical ? rest.x : rest.y, kEps) << "the other axis stays";
      bool last = f + 1 == c.offsets.size();
      EXPECT_EQ(a->GetAnimIsDone(), last) << "frame " << f + 1;
      EXPECT_EQ(a->isstart, !last) << "frame " << f + 1;
    }
    Frames(3);
    EXPECT_NEAR(At(a).x, rest.x, kEps);
    EXPECT_NEAR(At(a).y, rest.y, kEps);
    EXPECT_EQ(a->state, UIAnimation::AnimationState::Ended);
  }
}

TEST_F(UIAnimationTest, SlideSpeedIsUsedBeforeItGrowsAndIsRestoredAtEachStart) {
  UIAnimation* a = Element(Type::MoveLeftIn);
  a->movespeed = 10;
  a->addspeed = 60;  // one more per frame at 60 frames a second
  Show();
  std::vector<float> want = {-90, -79, -67, -54, -40, -25, -9, 0};
  for (size_t f = 0; f < want.size(); ++f) {
    Frames(1);
    EXPECT_NEAR(At(a).x - 120, want[f], 0.01f) << "frame " << f + 1;
  }
  Frames(2);
  ASSERT_TRUE(a->GetAnimIsDone());
  EXPECT_GT(a->movespeed, 10.f) << "the overshoot frames grew it further";

  // Shown again: back at the start, and the first step is the configured 10 again.
  screen->SetActive(false);
  Show();
  EXPECT_NEAR(At(a).x - 120, -100, kEps);
  Frames(1);
  EXPECT_NEAR(At(a).x - 120, -90, 0.01f);
}

TEST_F(UIAnimationTest, MoveXEndsAtTheElementsWidthWhateverItsRestingPlace) {
  struct Case {
    float restX, speed;
    std::vector<float> xs;
  };
  std::vector<Case> cases = {
      {-300, 100, {-300, -200, -100, 0, 100}},  // from -400 up to 100
      {300, 40, {100}},                         // starts at 200, already past 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restX);
    Fresh();
    UIAnimation* a = Element(Type::MoveX, {100, 50}, {c.restX, 30});
    a->movespeed = c.speed;
    Show();
    EXPECT_NEAR(At(a).x, c.restX - 100, kEps);
    for (size_t f = 0; f < c.xs.size(); ++f) {
      Frames(1);
      EXPECT_NEAR(At(a).x, c.xs[f], kEps) << "frame " << f + 1;
      EXPECT_NEAR(At(a).y, 30, kEps);
      EXPECT_EQ(a->GetAnimIsDone(), f + 1 == c.xs.size()) << "frame " << f + 1;
    }
  }
}

// ------------------------------------------------------------------------------------ zoom, pulse

TEST_F(UIAnimationTest, ZoomsAndPulsesFollowTheirScaleSteps) {
  struct Case {
    const char* name;
    Type type;
    float restScale;
    float speed;
    float bouncesize;
    int bouncecount;
    float startScale;
    std::vector<float> scales;  // x scale after each frame; the run is done on the last
  };
  std::vector<Case> cases = {
      // A zoom in grows from nothing to 1, even on an element that rests at scale 2.
      {"zoom in", Type::ZoomIn, 2, 0.25f, 0, 0, 0, {0.25f, 0.5f, 0.75f, 1}},
      {"zoom in overshooting 1", Type::ZoomIn, 1, 0.4f, 0, 0, 0, {0.4f, 0.8f, 1}},
      {"zoom out", Type::ZoomOut, 2, 0.5f, 0, 0, 2, {1.5f, 1, 0.5f, 0}},
      // Up to the pulse size, back to 1, twice.
      {"two pulses", Type::Bounce, 1, 0.25f, 1.5f, 2, 1, {1.25f, 1.5f, 1.25f, 1, 1.25f, 1.5f, 1.25f, 1}},
      // No pulse to do: over after the first frame, in that frame's pose.
      {"no pulse", Type::Bounce, 1, 0.25f, 1.5f, 0, 1, {1.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UIAnimation* a = Element(c.type);
    a->transform().SetLocalScale(c.restScale);
    a->scalespeed = a->bouncespeed = c.speed;
    a->bouncesize = c.bouncesize;
    a->bouncecount = c.bouncecount;
    Show();
    EXPECT_NEAR(a->transform().localScale().x, c.startScale, kEps);
    for (size_t f = 0; f < c.scales.size(); ++f) {
      Frames(1);
      Vec3 s = a->transform().localScale();
      EXPECT_NEAR(s.x, c.scales[f], kEps) << "frame " << f + 1;
      EXPECT_NEAR(s.y, c.scales[f], kEps) << "frame " << f + 1;
      EXPECT_EQ(a->GetAnimIsDone(), f + 1 == c.scales.size()) << "frame " << f + 1;
    }
    Frames(2);
    EXPECT_NEAR(a->transform().localScale().x, c.scales.back(), kEps) << "stays in its end pose";
  }
}

// ----------------------------------------------------------------------------------------- turns

TEST_F(UIAnimationTest, TurnsEndUpright) {
  struct Case {
    const char* name;
    Type type;
    float speed, angle;
    int count;
    std::vector<float> angles;  // z angle (0..360) after each frame; done on the last
  };
  std::vector<Case> cases = {
      {"full turn", Type::RotateZ, 90, 0, 0, {90, 180, 270, 0}},
      {"full turn past 360", Type::RotateZ, 100, 0, 0, {100, 200, 300, 0}},
      // The first half-swing climbs to 30; the angle read back after it lies far below 330, so from
      // then on the element flips between 30 and -30 each frame until two swings are counted.
      {"swing", Type::RotatePPZ, 10, 30, 2, {10, 20, 30, 330, 30, 0}},
      {"no swing", Type::RotatePPZ, 10, 30, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UIAnimation* a = Element(c.type);
    a->transform().SetLocalEulerAngles({0, 0, 45});
    a->rotatespeed = c.speed;
    a->rotateangle = c.angle;
    a->rotatecount = c.count;
    Show();
    EXPECT_NEAR(ZAngle(a->gameObject()), 0, kEps) << "starts upright";
    for (size_t f = 0; f < c.angles.size(); ++f) {
      Frames(1);
      EXPECT_NEAR(ZAngle(a->gameObject()), c.angles[f], kEps) << "frame " << f + 1;
      EXPECT_EQ(a->GetAnimIsDone(), f + 1 == c.angles.size()) << "frame " << f + 1;
    }
  }
}

TEST_F(UIAnimationTest, RotateInTurnsThePanelInAndHidesTheSwing) {
  UIAnimation* a = Element(Type::RotateIn);
  GameObject* panel = eng::CreateUIObject("Panel", a->gameObject());
  GameObject* swing = eng::CreateUIObject("Swing", a->gameObject());
  swing->SetActive(false);
  a->panel = panel;
  a->swing = swing;
  a->rotatespeed = 60;
  Show();
  EXPECT_TRUE(swing->activeSelf());
  EXPECT_NEAR(ZAngle(panel), 180, kEps) << "upside down";
  std::vector<float> want = {120, 60, 0};
  for (size_t f = 0; f < want.size(); ++f) {
    Frames(1);
    EXPECT_NEAR(ZAngle(panel), want[f], kEps) << "frame " << f + 1;
    bool last = f + 1 == want.size();
    EXPECT_EQ(swing->activeSelf(), !last) << "frame " << f + 1;
    EXPECT_EQ(a->GetAnimIsDone(), last);
  }
  EXPECT_NEAR(ZAngle(a->gameObject()), 0, kEps) << "the element itself does not turn";
}

TEST_F(UIAnimationTest, RotateInWithoutAPanelEndsAtOnceAndSaysSo) {
  eng::LogCapture log;
  UIAnimation* a = Element(Type::RotateIn);
  GameObject* swing = eng::CreateUIObject("Swing", a->gameObject());
  a->swing = swing;
  a->rotatespeed = 60;
  Show();
  Frames(1);
  EXPECT_TRUE(a->GetAnimIsDone());
  EXPECT_FALSE(swing->activeSelf());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Canvas/Screen/Element"), std::string::npos) << log.Lines()[0];
}

// ------------------------------------------------------------------------------------------- fade

TEST_F(UIAnimationTest, AlphaFadesThePictureElseTheTextAndEndsAtOnceWithNeither) {
  struct Case {
    const char* name;
    bool image, text;
    int frames;  // until done
  };
  // From 255 at 100 a frame: 155, 55, then below nothing on frame 3.
  std::vector<Case> cases = {
      {"picture", true, false, 3}, {"text", false, true, 3}, {"both", true, true, 3}, {"neither", false, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UIAnimation* a = Element(Type::Alpha);
    GameObject* o = a->gameObject();
    eng::Image* img = c.image ? o->AddComponent<eng::Image>() : nullptr;
    eng::Text* txt = c.text ? o->AddComponent<eng::Text>() : nullptr;
    if (img) img->color = {0.2f, 0.4f, 0.6f, 0.5f};
    if (txt) txt->color = {0.9f, 0.8f, 0.7f, 0.5f};
    a->alphspeed = 100;
    Show();
    eng::Graphic* faded = img ? static_cast<eng::Graphic*>(img) : txt;
    EXPECT_EQ(a->colorobj.get(), faded);
    if (faded) {
      EXPECT_FLOAT_EQ(faded->color.a, 255) << "written as full on a 0..1 channel";
      EXPECT_FLOAT_EQ(faded->color.r, img ? 0.2f : 0.9f) << "the colour itself is kept";
    }
    for (int f = 1; f <= c.frames; ++f) {
      Frames(1);
      EXPECT_EQ(a->GetAnimIsDone(), f == c.frames) << "frame " << f;
      if (faded && f == 1) {
        EXPECT_NEAR(faded->color.a, 155, kEps);
      }
    }
    if (faded) {
      EXPECT_FLOAT_EQ(faded->color.a, 0);
    }
    if (img && txt) {
      EXPECT_FLOAT_EQ(txt->color.a, 0.5f) << "the text under a picture is left alone";
    }
  }
}

// ------------------------------------------------------------------------ showing, looping, inert

TEST_F(UIAnimationTest, ShowingTheElementAgainReplaysFromTheStartPose) {
  UIAnimation* a = Element(Type::MoveTopIn, {200, 100});
  a->movespeed = 20;
  Show();
  Frames(3);
  EXPECT_NEAR(At(a).y, -40 + 40, kEps);
  // Hidden mid-run: frozen.
  screen->SetActive(false);
  Frames(10);
  EXPECT_NEAR(At(a).y, 0, kEps);
  // Shown again: from the top again, to the end.
  Show();
  EXPECT_NEAR(At(a).y, -40 + 100, kEps);
  EXPECT_FALSE(a->GetAnimIsDone());
  Frames(4);
  EXPECT_NEAR(At(a).y, -20, kEps);
  Frames(40);
  ASSERT_TRUE(a->GetAnimIsDone());
  // Done, then shown once more: it runs again.
  screen->SetActive(false);
  Show();
  EXPECT_TRUE(a->isstart);
  EXPECT_FALSE(a->GetAnimIsDone());
  EXPECT_NEAR(At(a).y, 60, kEps);
}

TEST_F(UIAnimationTest, WithoutAutoPlayShowingOnlyAppliesTheStartPoseUntilStartPlay) {
  UIAnimation* a = Element(Type::ZoomIn);
  a->autoPlay = false;
  a->scalespeed = 0.5f;
  Show();
  Frames(5);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 0) << "waits at its start pose";
  EXPECT_FALSE(a->isstart);
  a->StartPlay();
  Frames(2);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 1);
  EXPECT_TRUE(a->GetAnimIsDone());
}

TEST_F(UIAnimationTest, LoopingReplaysTheFrameAfterEachEnd) {
  UIAnimation* a = Element(Type::RotateZ);
  a->rotatespeed = 120;
  a->isloop = true;
  Show();
  std::vector<float> want = {120, 240, 0, 0, 120, 240, 0};
  for (size_t f = 0; f < want.size(); ++f) {
    Frames(1);
    EXPECT_NEAR(ZAngle(a->gameObject()), want[f], kEps) << "frame " << f + 1;
  }
  EXPECT_TRUE(a->GetAnimIsDone());
  Frames(1);
  EXPECT_TRUE(a->isstart) << "started again";
}

TEST_F(UIAnimationTest, SetAnimDataSwitchesPresetAndStartsFromItsPose) {
  UIAnimation* a = Element(Type::MoveLeftIn);
  a->scalespeed = 0.5f;
  Show();
  Frames(1);
  a->SetAnimData(Type::ZoomIn);
  EXPECT_EQ(a->animtype, Type::ZoomIn);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 1);
  EXPECT_TRUE(a->GetAnimIsDone());
}

TEST_F(UIAnimationTest, PresetsWithoutAMotionLeaveTheElementAndStayRunning) {
  for (Type t : {Type::None, Type::Forward, Type::Gravity, Type::RotateY, Type::Bubble}) {
    SCOPED_TRACE(static_cast<int>(t));
    Fresh();
    UIAnimation* a = Element(t);
    a->transform().SetLocalScale(1.5f);
    a->transform().SetLocalEulerAngles({0, 0, 20});
    a->movespeed = a->scalespeed = a->rotatespeed = a->alphspeed = a->bouncespeed = 10;
    Show();
    Frames(30);
    EXPECT_NEAR(At(a).x, 120, kEps);
    EXPECT_NEAR(At(a).y, -40, kEps);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.5f);
    EXPECT_NEAR(ZAngle(a->gameObject()), 20, kEps);
    EXPECT_TRUE(a->isstart);
    EXPECT_FALSE(a->GetAnimIsDone());
  }
}

// ------------------------------------------------------------------------------------ bad settings

TEST_F(UIAnimationTest, SettingsThatCouldNeverArrivePutTheElementAtItsEndWithOneLogLine) {
  struct Case {
    const char* name;
    Type type;
    float speed, growth;
  };
  std::vector<Case> cases = {
      {"zoom without a speed", Type::ZoomIn, 0, 0},
      {"slide backwards", Type::MoveBottomIn, -5, 0},
      {"slide slowing to a stop", Type::MoveRightIn, 1, -600},
      {"turn backwards", Type::RotateZ, -5, 0},
      {"fade without a speed", Type::Alpha, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    eng::LogCapture log;
    UIAnimation* a = Element(c.type);
    a->gameObject()->AddComponent<eng::Image>();
    a->isloop = true;
    a->movespeed = a->scalespeed = a->rotatespeed = a->alphspeed = c.speed;
    a->addspeed = a->scaleaddspeed = a->rotateaddspeed = a->alphaddspeed = c.growth;
    Show();
    for (int f = 0; f < 200 && !a->GetAnimIsDone(); ++f) Frames(1);
    ASSERT_TRUE(a->GetAnimIsDone());
    EXPECT_NEAR(At(a).x, 120, kEps);
    EXPECT_NEAR(At(a).y, -40, kEps);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1);
    EXPECT_NEAR(ZAngle(a->gameObject()), 0, kEps);
    if (c.type == Type::Alpha) {
      EXPECT_FLOAT_EQ(a->colorobj->color.a, 0);
    }
    Frames(20);  // looping: it keeps replaying and ending, but says so only once
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(UIAnimationTest, ASlideOnAnObjectThatIsNoInterfaceElementEndsWithoutMoving) {
  eng::LogCapture log;
  GameObject* o = GameObject::Create("Plain", screen);
  o->transform().SetLocalPosition({5, 6, 0});
  auto* a = o->AddComponent<UIAnimation>();
  a->autoPlay = true;
  Show();
  Frames(3);
  EXPECT_TRUE(a->GetAnimIsDone());
  EXPECT_EQ(o->transform().localPosition(), (Vec3{5, 6, 0}));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
