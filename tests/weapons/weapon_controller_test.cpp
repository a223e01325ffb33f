// The weapon controller: the three aiming styles and their release order, the aim cone, the hints,
// the magazine, cool-down and refill counted in physics steps, timed weapons, two guns in turn, the
// log line and vibration of every shot.
#include <cmath>

#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

constexpr float kWeaponY = StaticData::startPos_Weapon;
// Where the tests expect the equipped weapon to stand; pulls and target distances are measured
// from here.
const Vec3 kWeapon{0, kWeaponY, 0};

// The pointer position that aims the weapon at `degrees` (counter-clockwise from up) from `d` away:
// the weapon points away from the finger.
Vec3 PullFor(float degrees, float d) {
  // The aim at r is (-sin r, cos r), and the finger goes `d` the opposite way. Aiming at 90
  // degrees, to the left, puts the finger `d` to the right of the weapon; aiming at 0 puts it
  // straight below.
  const float r = degrees * eng::kDeg2Rad;
  return kWeapon - Vec3{-std::sin(r), std::cos(r), 0} * d;
}

class WeaponControllerTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    // Hints are not the subject here: mark all three as shown.
    for (int s = 0; s < 3; ++s) UserData::SetIsPrompt(s, 1);
    events.clear();
  }
  // Steps the weapon's physics-step clocks directly, `n` times.
  static void Steps(WeaponController* w, int n) {
    // Only this weapon's clocks advance: no frame runs, so projectiles and the rest of the scene
    // stand still. Each call counts as 0.02 s, so 50 make a second.
    for (int i = 0; i < n; ++i) w->FixedUpdate();
  }
  // Physics steps until the next shot is allowed (at most `limit`).
  static int StepsUntilReady(WeaponController* w, int limit = 1000) {
    int n = 0;
    // A shot needs both a round in the magazine and a finished cool-down, so after the last round
    // this waits for the refill. A weapon that never gets ready returns `limit`, which is far
    // outside the step counts the tests accept.
    while (!(w->curBulletNum > 0 && w->launch_interval <= 0) && n < limit) {
      w->FixedUpdate();
      ++n;
    }
    return n;
  }
};

TEST_F(WeaponControllerTest, EachAimingStyleReleasesInItsOwnOrder) {
  struct Case {
    int id;
    int style;
    std::vector<std::string> onRelease;
  };
  const Case cases[] = {
      // Hold to fire: letting go only hides the marks (the finger stayed too close to shoot).
      {0, 0, {"gunsight-", "subline-"}},
      // Release to fire straight: the shot comes before the marks are hidden.
      {4, 2, {"kill", "shot", "gunsight-", "subline-"}},
      // Release at a target: the marks go first, so the gunsight the air strike shows stays up.
      {2, 1, {"kill", "gunsight-", "subline-", "shot", "gunsight+"}},
      {17, 1, {"kill", "gunsight-", "subline-", "shot", "gunsight+"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("weapon " + std::to_string(c.id));
    WeaponController* w = Equip(Record(c.id));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(static_cast<int>(WeaponController::AimStyle(w->weaponType)), c.style);
    Frames(1);
    // Both pulls, 0.4 and then 0.45, stay under the shooting distance, so weapon 0 does not fire
    // while held and its release can be looked at alone.
    Press(PullFor(10, 0.4f));
    EXPECT_TRUE(w->isClickWeapon);
    Move(PullFor(12, 0.45f), 3);
    // Puts the gunsight up by hand so that the release has one to hide. The log is cleared after
    // this, or the showing itself would be listed in front of the release's events.
    game->OnShow_Gunsight_True({0, 1, 0});
    events.clear();
    Release();
    EXPECT_EQ(events, c.onRelease);
    // The air strike and the bomb leave their gunsight up after the release, so it is taken down
    // before the next weapon.
    game->OnShow_Gunsight_False();
    eng::Tweens::KillAll();
    game->ClearProjectiles();
    Frames(1);
  }
}

TEST_F(WeaponControllerTest, TheWeaponTurnsOnlyInsideTheAimCone) {
  WeaponController* w = Equip(Record(1));  // release at a target
  Frames(1);
  Press(PullFor(30, 0.6f));
  ASSERT_TRUE(w->isClickWeapon);
  EXPECT_NEAR(w->transform().eulerAngles().z, 30, 0.01);
  struct Case {
    float degrees;
    bool turns;
  };
  // The pairs 79/81 and 279/281 close in on the two edges of the cone. Angles are read as 0..360,
  // so an aim to the right shows up as 281 to 359.5 and not as a negative number.
  const Case cases[] = {{0.5f, true}, {45, true},   {79, true},  {81, false}, {85, false},
                        {180, false}, {279, false}, {281, true}, {330, true}, {359.5f, true}};
  // Starts at the angle of the press. A refused angle leaves it alone, so after 79 is accepted the
  // weapon must stay at 79 through 81, 85, 180 and 279, until 281 turns it again.
  float expected = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Move(PullFor(c.degrees, 1));
    EXPECT_NEAR(w->eulerAngles, c.degrees, 0.01) << "the angle is always computed";
    if (c.turns) expected = c.degrees;
    EXPECT_NEAR(w->transform().eulerAngles().z, expected, 0.01);
  }
  // Pulled far to the side (85): the weapon keeps its last angle and the target lies along it.
  Move(PullFor(60, 1));
  Move(PullFor(85, 0.8f));
  EXPECT_NEAR(w->transform().eulerAngles().z, 60, 0.01);
  // The unit vector from the weapon to its target. The kept angle of 60 is counted from up, which
  // is 60 + 90 = 150 counted from the x axis, the angle the next two checks use.
  const Vec3 dir = (w->endPos - kWeapon) / (w->endPos - kWeapon).Length();
  EXPECT_NEAR(dir.x, std::cos(150 * eng::kDeg2Rad), 1e-4);
  EXPECT_NEAR(dir.y, std::sin(150 * eng::kDeg2Rad), 1e-4);
  // Only the direction is kept from before; the distance follows the present pull, so 0.8 units
  // give a target 4 units away.
  EXPECT_NEAR((w->endPos - kWeapon).Length(), 5 * 0.8f, 1e-3) << "five times the pull";
  Release();
  EXPECT_EQ(Bullets(), 1) << "the release still fires, along the kept angle";
}

TEST_F(WeaponControllerTest, TouchesAwayFromTheAimLineAndBlockedPlayAreIgnored) {
  WeaponController* w = Equip(Record(4));  // release to fire
  Frames(1);
  Press({0, 1, 0});
  EXPECT_FALSE(w->isClickWeapon);
  Release();
  EXPECT_EQ(Bullets(), 0);

  // A press on a button or the advert banner lying over the aim line belongs to that element.
  pointer = weapon_view::Pointer{true, true, false, PullFor(0, 0.5f), true};
  Frames(1);
  // The press lasts a single frame, as a new touch would.
  pointer.down = false;
  EXPECT_FALSE(w->isClickWeapon);
  Release();
  EXPECT_EQ(Bullets(), 0);

  // Each gate blocks play in one way and then undoes it, so a round tests one reason at a time.
  struct Gate {
    const char* why;
    std::function<void()> set, clear;
  };
  const Gate gates[] = {
      {"won", [this] { game->isSuccess = true; }, [this] { game->isSuccess = false; }},
      {"not playing", [this] { game->gameState = 1; }, [this] { game->gameState = 0; }},
      {"challenge not started", [this] { game->m_mode_ID = 2; }, [this] { game->m_mode_ID = 1; }},
      {"another screen", [] { PlayLinks::Get().IsMainScreenTop = [] { return false; }; },
       [] { PlayLinks::Get().IsMainScreenTop = nullptr; }},
  };
  for (const Gate& g : gates) {
    SCOPED_TRACE(g.why);
    g.set();
    Press(PullFor(0, 0.5f));
    Release();
    EXPECT_EQ(Bullets(), 0);
    g.clear();
  }
  // The mode that was refused above, now with its challenge running. The shot it gives also shows
  // that the weapon was able to fire all along, so the zero counts before it came from the gates.
  game->m_mode_ID = 2;
  game->isStartChallenge = true;
  game->challengeTime = 30;
  Press(PullFor(0, 0.5f));
  Release();
  EXPECT_EQ(Bullets(), 1) << "a started challenge takes input";
}

TEST_F(WeaponControllerTest, HoldingFiresAtTheCoolDownsPaceOnlyFarEnoughFromTheWeapon) {
  game->weaponIntervalVar = 0.5f;
  // 100 rounds keep the magazine from running out, since a refill would break the even pace being
  // measured.
  WeaponController* w = Equip(Record(0, [](WeaponData& d) {
    d.launchInterval = 0.4;
    d.bulletNum = 100;
  }));
  // The record's 0.4 s times the factor of 0.5 set above. The factor has to be in place before the
  // weapon is equipped.
  EXPECT_FLOAT_EQ(w->launchInterval, 0.2f);
  Frames(1);
  std::vector<double> shotAt;
  eng::LogCapture capture;
  // Each shot is timed by its log line, which must match in full. The sink writes to a local
  // vector, so it has to be removed before the test ends.
  int sink = eng::Log::AddSink([&](std::string_view l) {
    if (l == "--------  发射 子弹") shotAt.push_back(eng::Time::time());
  });
  Press(PullFor(0, 0.5f));
  Run(1.0);
  EXPECT_TRUE(shotAt.empty()) << "0.5 units from the weapon is below the shooting distance";
  Move(PullFor(0, 0.8f));
  Run(1.0);
  eng::Log::RemoveSink(sink);
  // With 0.2 s between shots, one second has room for six, counting one at each end. At the
  // longest gap allowed below, about 0.237 s, it still holds five.
  ASSERT_GE(shotAt.size(), 5u);
  EXPECT_LE(shotAt.size(), 6u);
  for (size_t i = 1; i < shotAt.size(); ++i) {
    double gap = shotAt[i] - shotAt[i - 1];
    EXPECT_GE(gap, 0.2 - 1e-6);
    EXPECT_LE(gap, 0.2 + 0.02 + 1.0 / 60 + 1e-6) << "one physics step and one frame at most late";
  }
  Release();
}

TEST_F(WeaponControllerTest, CoolDownAndRefillCountPhysicsStepsWithTheIntervalFactor) {
  struct Case {
    float factor;
    int coolSteps;    // 0.4 s of cool-down
    int refillSteps;  // 1.0 s of refill
  };
  // Steps are seconds over 0.02: 0.4 s makes 20 and 1.0 s makes 50, and a factor of 0.5 halves
  // both.
  for (const Case& c : {Case{1.f, 20, 50}, Case{0.5f, 10, 25}}) {
    SCOPED_TRACE(c.factor);
    game->weaponIntervalVar = c.factor;
    WeaponController* w = Equip(Record(4, [](WeaponData& d) {
      d.launchInterval = 0.4;
      d.refreshInterval = 1.0;
      d.bulletNum = 3;
    }));
    ASSERT_TRUE(w->TryLaunch());
    EXPECT_FALSE(w->TryLaunch()) << "dropped during the cool-down, not queued";
    // One step either way is allowed, because repeated 0.02 steps need not add up to exactly 0.4
    // in floating point.
    EXPECT_NEAR(StepsUntilReady(w), c.coolSteps, 1);
    // The bar's full length during a cool-down is the launch interval; once the magazine is empty
    // it becomes the refill time, as checked further down.
    EXPECT_FLOAT_EQ(barSum, w->launchInterval);
    ASSERT_TRUE(w->TryLaunch());
    StepsUntilReady(w);
    ASSERT_TRUE(w->TryLaunch());
    EXPECT_EQ(w->curBulletNum, 0) << "the third shot empties a magazine of 3";
    EXPECT_FALSE(w->TryLaunch());
    Steps(w, 5);
    EXPECT_FLOAT_EQ(barSum, w->refreshInterval);
    EXPECT_NEAR(barCur, 5 * 0.02f, 1e-4) << "the bar shows the refill";
    // The five steps already taken belong to the same refill, so they are added to the ones still
    // to come.
    int refill = 5 + StepsUntilReady(w);
    EXPECT_NEAR(refill, c.refillSteps + 1, 1) << "the step that finds the time used up refills";
    EXPECT_EQ(w->curBulletNum, 3);
    EXPECT_FLOAT_EQ(barCur, w->launchInterval) << "full again";
    EXPECT_TRUE(w->TryLaunch()) << "the next shot is ready at once";
  }
}

TEST_F(WeaponControllerTest, AnEmptyMagazineRecordNeverFires) {
  WeaponController* w = Equip(Record(4, [](WeaponData& d) {
    d.bulletNum = 0;
    d.refreshInterval = 0.1;
  }));
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(w->TryLaunch());
    // A refill of 0.1 s is 5 steps, so 7 go past its end. It refills to the record's size, which
    // is 0, and the weapon stays empty in every round.
    Steps(w, 7);
  }
  EXPECT_EQ(w->curBulletNum, 0);
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(WeaponControllerTest, TheRefillSoundPlaysWhileRefillingAndStopsWhenFull) {
  auto sources = [this] {
    // The -1 keeps a missing music object apart from one that has no sounds, so the checks for 0
    // cannot pass by mistake.
    GameObject* music = scene->FindByPath("ZK_Music");
    return music ? static_cast<int>(music->GetComponents<eng::AudioSource>().size()) : -1;
  };
  // A long clip over a short refill: started once, cut when the magazine is full.
  WeaponController* w = Equip(Record(4, [](WeaponData& d) {
    d.bulletNum = 1;
    d.refreshInterval = 0.5;
    d.refreshBulletSound = "SFX/big_blast";
  }));
  ASSERT_TRUE(w->TryLaunch());
  Frames(1);
  eng::Ref<eng::Component> first;
  // 20 frames of 0.02 s are 0.4 s, still inside the refill of 0.5 s. The further 0.2 s below carry
  // it past the end.
  for (int i = 0; i < 20; ++i) {
    scene->Frame(0.02f);
    // Remembers the first sound seen. Any later restart would be a different component and fail
    // the comparison.
    if (!first) first = w->refillSound;
    EXPECT_EQ(w->refillSound.get(), first.get()) << "not restarted while it plays";
  }
  EXPECT_EQ(sources(), 1);
  Run(0.2);
  EXPECT_EQ(w->curBulletNum, 1);
  EXPECT_FALSE(first) << "stopped when the refill ended";
  Frames(1);
  EXPECT_EQ(sources(), 0);

  // A short clip over a long refill plays again each time it has finished.
  w = Equip(Record(4, [](WeaponData& d) {
    d.bulletNum = 1;
    d.refreshInterval = 1.0;
    d.refreshBulletSound = "SFX/block_hit";
  }));
  ASSERT_TRUE(w->TryLaunch());
  int starts = 0;
  eng::Ref<eng::Component> last;
  // 0.8 s in all, short of the 1.0 s refill, so the sound is wanted the whole time.
  for (int i = 0; i < 40; ++i) {
    scene->Frame(0.02f);
    // A new start shows as a component other than the last one; a sound that is still playing is
    // not counted twice.
    if (w->refillSound && w->refillSound.get() != last.get()) {
      ++starts;
      last = w->refillSound.get();
    }
  }
  EXPECT_GE(starts, 5);

  // Sound off: no sound, the refill still ends on time.
  UserData::CloseSound();
  w = Equip(Record(4, [](WeaponData& d) {
    d.bulletNum = 1;
    d.refreshInterval = 0.5;
  }));
  Frames(1);
  ASSERT_TRUE(w->TryLaunch());
  int steps = StepsUntilReady(w);
  // 0.5 s is 25 steps, and one more finds the time used up.
  EXPECT_NEAR(steps, 26, 1);
  EXPECT_FALSE(w->refillSound);
}

TEST_F(WeaponControllerTest, ATimedWeaponSpendsItsUseTimeAndGivesWayToWeaponZero) {
  UserData::SetWeaponUseTime(21, 2);
  WeaponController* w = Equip(Record(21));
  ASSERT_EQ(w->useType, 3);
  ASSERT_TRUE(w->timeObj);
  EXPECT_EQ(w->timeObj->transform().localPosition(), (Vec3{0, 0.5f, 0}));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "00:00:02");
  GameObject* before = game->weaponObj.get();
  // 49 steps are 0.98 s, so the stored time must not have changed yet; two more make 1.02 s and
  // take off one second.
  Steps(w, 49);
  EXPECT_EQ(UserData::GetWeaponUseTime(21), 2);
  Steps(w, 2);
  EXPECT_EQ(UserData::GetWeaponUseTime(21), 1) << "one second of play, 50 steps";
  EXPECT_EQ(texts.back(), "00:00:01");
  EXPECT_NEAR(w->use_time, 0.02f, 0.021f) << "the fraction is dropped";
  // A little over a second again, so the last second is spent wherever exactly the first one
  // ended.
  Steps(w, 52);
  EXPECT_EQ(UserData::GetWeaponUseTime(21), 0);
  EXPECT_EQ(texts.back(), "00:00:00");
  ASSERT_TRUE(game->weaponObj);
  EXPECT_NE(game->weaponObj.get(), before) << "weapon 0 replaces it";
  // Looked up through the game again, since `w` belongs to the weapon that has just been replaced.
  EXPECT_EQ(game->weaponObj->GetComponent<WeaponController>()->id, StaticData::startWeaponID);
  EXPECT_EQ(UserData::GetRecentWeapon(), StaticData::startWeaponID);
  EXPECT_TRUE(before->destroyed());

  // Through the frame loop: two seconds of play, then the swap.
  UserData::SetWeaponUseTime(21, 2);
  Equip(Record(21));
  GameObject* timed = game->weaponObj.get();
  // The two runs stop on either side of the two seconds, at 1.9 and 2.1.
  Run(1.9);
  EXPECT_EQ(game->weaponObj.get(), timed);
  Run(0.2);
  EXPECT_NE(game->weaponObj.get(), timed);
}

TEST_F(WeaponControllerTest, TwoGunsFireLeftThenRightInTurn) {
  // No cool-down, so the shots can follow each other as fast as the test asks. No deflection, so
  // the guns' places alone tell the shots apart.
  WeaponController* w = Equip(Record(6, [](WeaponData& d) {
    d.launchInterval = 0;
    d.deflection = 0;
  }));
  ASSERT_TRUE(w->isTwoGuns);
  Frames(1);
  const float xs[] = {-1, 1, -1, 1};
  for (float sign : xs) {
    ASSERT_TRUE(w->TryLaunch());
    auto live = LiveBullets();
    ASSERT_FALSE(live.empty());
    // Multiplying by the sign lets one check serve both sides: a shot at x = -0.4 from the left
    // gun gives 0.4.
    EXPECT_GT(live.back()->transform().position().x * sign, 0.3f);
    GameObject* gun = sign < 0 ? w->m_Weapon_Sprite_Obj_Left.get() : w->m_Weapon_Sprite_Obj_Right.get();
    GameObject* other = sign < 0 ? w->m_Weapon_Sprite_Obj_Right.get() : w->m_Weapon_Sprite_Obj_Left.get();
    // Read before any frame passes, as the height to which the gun must return.
    const float restY = gun->transform().localPosition().y;
    Frames(2);
    EXPECT_LT(gun->transform().localPosition().y, restY - 0.01f) << "the gun that fired kicks back";
    EXPECT_NEAR(other->transform().localPosition().y, 0, 1e-5);
    Frames(10);
    EXPECT_NEAR(gun->transform().localPosition().y, restY, 1e-4) << "and returns";
  }
}

TEST_F(WeaponControllerTest, LaunchPointsComeFromTheRecordWhenTheTemplateHasNone) {
  WeaponController* one = Equip(Record(0, [](WeaponData& d) { d.launchPos = {"0.1", "0.6"}; }));
  ASSERT_TRUE(one->m_Launch_Pos_Obj_Right);
  EXPECT_EQ(one->m_Launch_Pos_Obj_Right->name(), "RightLaunch_Pos");
  EXPECT_EQ(one->m_Launch_Pos_Obj_Right->transform().localPosition(), (Vec3{0.1f, 0.6f, 0}));
  EXPECT_FALSE(one->m_Launch_Pos_Obj_Left);
  WeaponController* two = Equip(Record(6, [](WeaponData& d) { d.launchPos = {"0.05", "0.5"}; }));
  // With two guns the record's x of 0.05 ends up 0.4 to the right and, mirrored, 0.4 to the left;
  // y is used as given.
  EXPECT_EQ(two->m_Launch_Pos_Obj_Right->transform().localPosition(), (Vec3{0.4f, 0.5f, 0}));
  EXPECT_EQ(two->m_Launch_Pos_Obj_Left->name(), "LeftLaunch_Pos");
  EXPECT_EQ(two->m_Launch_Pos_Obj_Left->transform().localPosition(), (Vec3{-0.4f, 0.5f, 0}));
  // This record has an unreadable x and no y at all, and both come out as 0.
  WeaponController* bad = Equip(Record(0, [](WeaponData& d) { d.launchPos = {"x"}; }));
  EXPECT_EQ(bad->m_Launch_Pos_Obj_Right->transform().localPosition(), (Vec3{0, 0, 0})) << "unreadable reads as 0";
}

TEST_F(WeaponControllerTest, EveryShotLogsItsLineAndVibratesByKind) {
  struct Case {
    int id;
    const char* line;
    int haptics;  // selection (2) or plain (1) vibrations per shot
    ShakeKind kind;
  };
  const Case cases[] = {
      {0, "--------  发射 子弹", 1, ShakeKind::Selection},
      {1, "--------  发射 手雷", 0, {}},
      {5, "--------  发射 弓箭", 1, ShakeKind::Selection},
      {3, "--------  发射 锤子", 0, {}},
      {4, "--------  发射 会反弹的子弹", 0, {}},
      {7, "--------  发射 回旋镖", 1, ShakeKind::Selection},
      {8, "--------  发射 溜溜球", 0, {}},
      {9, "--------  发射 火焰球", 0, {}},
      {10, "--------  发射 闪电", 0, {}},
      {11, "--------  发射 音符", 1, ShakeKind::Selection},
      {19, "--------  发射 激光", 0, {}},
      {13, "--------  发射 黑洞", 0, {}},
      {2, "--------  发射 空中支援", 1, ShakeKind::Vibrate},
      {17, "--------  发射 核弹", 0, {}},
      {16, "--------  发射 陨石", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WeaponController* w = Equip(Record(c.id));
    Frames(1);
    // Cleared after the weapon is equipped and has run a frame, so only the shot's own vibrations
    // are counted.
    Haptics().played.clear();
    eng::LogCapture capture;
    ASSERT_TRUE(w->TryLaunch());
    EXPECT_EQ(capture.Count(c.line), 1);
    // Stops here on a wrong count, as the next check reads the first entry.
    ASSERT_EQ(static_cast<int>(Haptics().played.size()), c.haptics);
    if (c.haptics) {
      EXPECT_EQ(Haptics().played[0], c.kind);
    }
    // TryLaunch succeeds for the laser too, with its log line, so a true result does not promise a
    // projectile.
    EXPECT_EQ(Bullets() > 0, c.id != 19) << "the laser launches nothing";
    game->ClearProjectiles();
    Frames(1);
  }
}

TEST_F(WeaponControllerTest, TheMuzzleFlashShowsOnEveryShot) {
  WeaponController* w = Equip(Record(0, [](WeaponData& d) { d.launchInterval = 0; }));
  ASSERT_TRUE(w->m_Muzzle_Anim_Obj);
  Frames(1);
  EXPECT_FALSE(w->m_Muzzle_Anim_Obj->activeSelf()) << "hidden when the weapon starts";
  w->TryLaunch();
  EXPECT_TRUE(w->m_Muzzle_Anim_Obj->activeSelf());
  Run(0.2);
  EXPECT_FALSE(w->m_Muzzle_Anim_Obj->activeSelf());
}

TEST_F(WeaponControllerTest, TheYoYoHidesItsGunUntilItIsBack) {
  WeaponController* w = Equip(Record(8));
  Frames(1);
  GameObject* gun = w->m_Weapon_Sprite_Obj_Right.get();
  ASSERT_TRUE(gun && gun->activeSelf());
  ASSERT_TRUE(w->TryLaunch());
  EXPECT_FALSE(gun->activeSelf());
  // Called directly in place of waiting for the yo-yo to fly back.
  w->EndLaunch();
  EXPECT_TRUE(gun->activeSelf());
  WeaponController* pistol = Equip(Record(0));
  Frames(1);
  // Hidden by hand first, or an EndLaunch that wrongly showed the gun would go unnoticed.
  pistol->m_Weapon_Sprite_Obj_Right->SetActive(false);
  pistol->EndLaunch();
  EXPECT_FALSE(pistol->m_Weapon_Sprite_Obj_Right->activeSelf()) << "other kinds: nothing";
}

TEST_F(WeaponControllerTest, EachStylesHintShowsOnce) {
  // Undoes the set-up, which marked the three hints as shown.
  for (int s = 0; s < 3; ++s) UserData::SetIsPrompt(s, 0);
  struct Case {
    int id;
    std::vector<std::string> hint;
  };
  // The order of the rows matters. Weapons 0, 4 and 1 are the first of their styles and use up the
  // three hints; 5 aims like 4, and 2 like 1, so they find theirs spent. Weapons 4 and 1 differ in
  // style but show the same prompt2, so prompt2 comes twice.
  const Case cases[] = {{0, {"prompt1"}}, {21, {}}, {4, {"prompt2"}}, {5, {}}, {1, {"prompt2"}}, {2, {}}, {19, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Equip(Record(c.id));
    // Cleared between equipping and the first frame, so only what the weapon's frames bring up is
    // compared.
    events.clear();
    Frames(3);
    EXPECT_EQ(events, c.hint);
  }
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(UserData::IsPrompt(s));
}

}  // namespace
}  // namespace wtest
