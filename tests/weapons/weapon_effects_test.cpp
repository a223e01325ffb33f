// The muzzle flash's timer, the camera shake and the drag-follow helper.
#include "platform/render/camera.h"
#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

using WeaponEffectsTest = WeaponTest;

TEST_F(WeaponEffectsTest, TheMuzzleFlashHidesItselfAfterItsTime) {
  GameObject* m = GameObject::Create("Muzzle");
  m->SetActive(false);
  m->AddComponent<Muzzle_Anim_Time>()->ShowTime = 0.5f;
  const double t0 = eng::Time::time();
  m->SetActive(true);
  // Stays at -1 if the flash does not hide within the one second the loop allows, and the range
  // check below then fails.
  double hiddenAt = -1;
  bool reshown = false;
  while (eng::Time::time() - t0 < 1 && hiddenAt < 0) {
    Frames(1);
    if (!reshown && eng::Time::time() - t0 > 0.3) {
      m->SetActive(true);  // already showing: the countdown goes on
      reshown = true;
    }
    if (!m->activeSelf()) hiddenAt = eng::Time::time() - t0;
  }
  // Half a second is 30 frames, and the tolerance accepts hiding from 0.5 s to about 0.533 s. Had
  // the second SetActive, just after 0.3 s, restarted the countdown, hiding would come after 0.8 s
  // and fail here.
  EXPECT_NEAR(hiddenAt, 0.5 + 1.0 / 60, 1.0 / 60 + 1e-6) << "the first frame after 0.5 s";
  m->SetActive(true);
  Run(0.3);
  EXPECT_TRUE(m->activeSelf()) << "shown again: a fresh countdown";
  // The two runs make 0.6 s, past the 0.5 s of ShowTime.
  Run(0.3);
  EXPECT_FALSE(m->activeSelf());
}

TEST_F(WeaponEffectsTest, TheCameraShakeJittersTheViewportThenPutsItBack) {
  GameObject* cam = GameObject::Create("Camera");
  auto* camera = cam->AddComponent<eng::Camera>();
  auto* shake = cam->AddComponent<ShakeCamera>();
  EXPECT_EQ(ShakeCamera::instance, shake);
  Frames(1);
  shake->Init(0);
  Frames(5);
  EXPECT_EQ(camera->rect, (eng::Rect{0, 0, 1, 1})) << "no time, no shake";

  shake->Init(1);
  Frames(1);
  EXPECT_NE(camera->rect, (eng::Rect{0, 0, 1, 1})) << "the first jitter comes on the first frame";
  int changes = 0;
  eng::Rect last = camera->rect;
  // With the frame above these make 51 frames, 0.85 s, so the one-second shake is still running at
  // every check.
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    EXPECT_GE(camera->rect.x, -0.005f - 1e-6);
    EXPECT_LE(camera->rect.x, 0.01f + 1e-6);
    EXPECT_GE(camera->rect.y, -0.005f - 1e-6);
    EXPECT_LE(camera->rect.y, 0.01f + 1e-6);
    EXPECT_EQ(camera->rect.w, 1.f);
    if (camera->rect != last) ++changes;
    last = camera->rect;
  }
  // 45 a second asks for one every 0.022 s: every second frame at 60 frames a second.
  EXPECT_NEAR(changes, 25, 2);
  shake->Init(1);
  // The first shake is already 0.85 s old, so without a fresh start it would end within this half
  // second. The 0.55 s that follow bring the second one to 1.05 s, past its end.
  Run(0.5);
  EXPECT_TRUE(shake->isshakeCamera) << "a second shake starts again with its own time";
  Run(0.55);
  EXPECT_EQ(camera->rect, (eng::Rect{0, 0, 1, 1}));
  EXPECT_FALSE(shake->isshakeCamera);
}

TEST_F(WeaponEffectsTest, WithoutAShakerTheMainCameraGetsOne) {
  // Needs a start without a shaker: the fixture's TearDown clears the static ShakeCamera::instance
  // that an earlier test may have set.
  EXPECT_EQ(ShakeCamera::Main(), nullptr) << "no camera, no shake";
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<eng::Camera>();
  ShakeCamera* shaker = ShakeCamera::Main();
  ASSERT_NE(shaker, nullptr);
  EXPECT_EQ(shaker->gameObject(), cam);
  EXPECT_EQ(ShakeCamera::Main(), shaker) << "made once";
  shaker->Init(0.2f);
  Frames(2);
  EXPECT_NE(camera->rect, (eng::Rect{0, 0, 1, 1}));
}

TEST_F(WeaponEffectsTest, DragFollowMovesTheBodyToTheFinger) {
  GameObject* o = GameObject::Create("Follower");
  o->transform().SetPosition({1, 1, 0});
  auto* rb = o->AddComponent<eng::Rigidbody2D>();
  rb->SetBodyType(eng::BodyType::Kinematic);
  GameObject* mover = GameObject::Create("ObjMove");
  auto* m = mover->AddComponent<ObjMove>();
  m->followed = o;
  Press({-1, 2, 0});
  EXPECT_EQ(m->mouseStartPos, (eng::Vec2{-1, 2}));
  EXPECT_EQ(m->startPos, (eng::Vec2{1, 1}));
  Move({-1.5f, 2.5f, 0}, 3);
  EXPECT_EQ(m->mouseEndPos, (eng::Vec2{-1.5f, 2.5f}));
  // The body goes to the finger itself and keeps no offset from the press: adding the drag of
  // (-0.5, 0.5) to the start (1, 1) would give (0.5, 1.5) instead.
  EXPECT_NEAR(o->transform().position().x, -1.5f, 1e-4);
  EXPECT_NEAR(o->transform().position().y, 2.5f, 1e-4);
  Release();
  Move({3, 3, 0}, 3);
  EXPECT_NEAR(o->transform().position().x, -1.5f, 1e-4) << "only while held";
}

}  // namespace
}  // namespace wtest
