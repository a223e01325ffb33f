// The kind table through the paths that read it: how each kind's weapon answers a touch (held shots,
// a shot on release at a target or straight, or none), and what a projectile's debris of each kind
// become.
#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

class KindTableTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    for (int s = 0; s < 3; ++s) UserData::SetIsPrompt(s, 1);  // no hints in the way
    events.clear();
  }
  // The shipped weapon of each kind, by record id.
  struct Kind {
    int id;
    WeaponType type;
  };
  // Both tests walk this table. Its order is free, but each id must name a record whose weapon
  // type is the one beside it, since the touch test asserts that pairing before it goes on.
  static constexpr Kind kKinds[] = {
      {0, WeaponType::Firearm},    {1, WeaponType::Cannon},   {5, WeaponType::BowArrow},  {3, WeaponType::Hammer},
      {4, WeaponType::Rebound},    {7, WeaponType::Shuriken}, {8, WeaponType::YoYo},      {9, WeaponType::Flame},
      {10, WeaponType::Flash},     {11, WeaponType::Note},    {19, WeaponType::Lottomr},  {13, WeaponType::BlackHole},
      {2, WeaponType::AirSupport}, {17, WeaponType::NBomb},   {16, WeaponType::Aerolite},
  };
};

TEST_F(KindTableTest, EveryKindAnswersATouchInItsOwnStyle) {
  // What a touch on the aim line does, pulled a unit straight down, held, then let go.
  enum class Seen { ShotsWhileHeld, ShotAtTargetOnRelease, ShotStraightOnRelease, Nothing };
  // Looked up by kind, not by position, so the rows need not follow the order of kKinds.
  const std::pair<WeaponType, Seen> expected[] = {
      {WeaponType::Firearm, Seen::ShotsWhileHeld},
      {WeaponType::Cannon, Seen::ShotAtTargetOnRelease},
      {WeaponType::BowArrow, Seen::ShotStraightOnRelease},
      {WeaponType::Hammer, Seen::ShotAtTargetOnRelease},
      {WeaponType::Rebound, Seen::ShotStraightOnRelease},
      {WeaponType::Shuriken, Seen::ShotAtTargetOnRelease},
      {WeaponType::YoYo, Seen::ShotAtTargetOnRelease},
      {WeaponType::Flame, Seen::ShotAtTargetOnRelease},
      {WeaponType::Flash, Seen::ShotAtTargetOnRelease},
      {WeaponType::Note, Seen::ShotsWhileHeld},
      {WeaponType::Lottomr, Seen::Nothing},
      {WeaponType::BlackHole, Seen::ShotAtTargetOnRelease},
      {WeaponType::AirSupport, Seen::ShotAtTargetOnRelease},
      {WeaponType::NBomb, Seen::ShotAtTargetOnRelease},
      {WeaponType::Aerolite, Seen::ShotAtTargetOnRelease},
  };
  for (const Kind& k : kKinds) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(k.type)));
    WeaponController* w = Equip(Record(k.id));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->weaponType, k.type);
    Frames(1);
    const Vec3 weapon = w->transform().position();
    // A marker that a one-unit pull does not produce. It is set before the press, so if endPos
    // still holds it after the release, the weapon never worked out a target and the shot went
    // straight.
    const Vec3 farTarget{99, 99, 0};
    w->endPos = farTarget;
    Press(weapon + Vec3{0, -0.2f, 0});
    Move(weapon + Vec3{0, -1.0f, 0}, 3);
    // Shots are read off the magazine. With 10 rounds and 8 left after the hold, shotsHeld is 2;
    // if 8 are still left after the release, shotsReleased is 10 - 8 - 2 = 0.
    const int shotsHeld = w->bulletNum - w->curBulletNum;
    Release();
    const int shotsReleased = w->bulletNum - w->curBulletNum - shotsHeld;
    Seen seen = Seen::Nothing;
    if (shotsHeld > 0)
      seen = Seen::ShotsWhileHeld;
    else if (shotsReleased > 0)
      seen = w->endPos == farTarget ? Seen::ShotStraightOnRelease : Seen::ShotAtTargetOnRelease;
    // A kind without a row in the table above falls back to Nothing, so a new kind that does fire
    // fails here until its row is added.
    Seen want = Seen::Nothing;
    for (auto& [type, s] : expected)
      if (type == k.type) want = s;
    EXPECT_EQ(static_cast<int>(seen), static_cast<int>(want));
    game->ClearProjectiles();
    Frames(1);
  }
}

TEST_F(KindTableTest, DebrisOfEachKindFlyAsThatKindButMeteorsAndLasersMakeNone) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(k.type)));
    const WeaponData d = Record(k.id);
    GameObject* shot = GameObject::Create("Shot", game->m_Buttle_Tra.get());
    shot->transform().SetPosition({0, 1, 0});
    shot->AddComponent<LaunchBullet>();
    auto* end = shot->AddComponent<DestroyBullet>();
    end->debrisType = k.type;
    // Equal bounds leave a single possible attack, which is what lets the check below ask for
    // exactly 3.
    end->debrisMinAttack = end->debrisMaxAttack = 3;
    end->debrisSpeed = 4;
    // Counted after the shot object exists, so only what the debris launch adds makes a
    // difference.
    const int before = static_cast<int>(LiveBullets().size());
    // The kind's own projectile serves as the debris template, so the template and debrisType
    // agree.
    end->OnLaunchDebris(scene->LoadTemplate(d.bulletUrl));
    auto live = LiveBullets();
    if (k.type == WeaponType::Aerolite || k.type == WeaponType::Lottomr) {
      EXPECT_EQ(static_cast<int>(live.size()), before) << "no debris";
    } else {
      // This has to be an ASSERT: live.back() below needs a non-empty list, and the newest
      // projectile is taken to be the last one.
      ASSERT_EQ(static_cast<int>(live.size()), before + 1) << d.bulletUrl;
      EXPECT_EQ(live.back()->GetWeaponType(), k.type);
      EXPECT_EQ(live.back()->attack, 3);
    }
    GameObject::Destroy(shot);
    game->ClearProjectiles();
    Frames(1);
  }
}

}  // namespace
}  // namespace wtest
