// The landing mark: while a weapon whose shot comes down out of sight is aimed (pulled back and held),
// a mark shows where the shot will land, following the pull; it goes at the release, and the shot
// then comes down where the mark was: on it for the lobbed shots, the yo-yo and the lightning, within
// the scatter round it for the air strike's bombs and the meteors. Weapons whose shot flies straight
// along the aim show no mark.
#include <cmath>
#include <optional>

#include "tests/weapons/weapon_test_util.h"
#include "weapons/landing_mark.h"

namespace wtest {
namespace {

class LandingMarkTest : public WeaponTest {
 protected:
  GameObject* Mark(WeaponController* w) const { return w ? w->m_LandingMark_Obj.get() : nullptr; }
  bool MarkShown(WeaponController* w) const { return Mark(w) && Mark(w)->activeInHierarchy(); }
};

// Where each live projectile came down, the frame it did: the lobbed shots when their flight time is
// up, the yo-yo when it reaches its turning point, the bolt at its far end, a falling bomb on landing.
struct Landings {
  std::vector<Vec3> points;
  std::vector<const Bullet*> seen;
  void Look(const std::vector<Bullet*>& live) {
    for (Bullet* b : live) {
      if (std::find(seen.begin(), seen.end(), b) != seen.end()) continue;
      std::optional<Vec3> at;
      if (auto* l = dynamic_cast<LobbedBullet*>(b); l && l->isStart && l->deltaTime >= l->FlightTime())
        at = l->transform().position();
      if (auto* y = dynamic_cast<YoYo_Bullet*>(b); y && y->isStart && y->moveState >= 1) at = y->transform().position();
      if (auto* f = dynamic_cast<Flash_Bullet*>(b); f && f->isStart) at = f->endPos;
      if (auto* d = dynamic_cast<FallingBullet*>(b); d && d->isEnd) at = d->transform().position();
      if (at) {
        points.push_back(*at);
        seen.push_back(b);
      }
    }
  }
};

TEST_F(LandingMarkTest, TheShotComesDownWhereTheMarkShowedIt) {
  struct Case {
    int id;
    const char* name;
    float scatter;  // how far the shots spread round the mark (the record's deflection for a fall)
  };
  const Case cases[] = {
      {1, "grenade launcher", 0}, {14, "firecracker", 0},      {3, "hammer", 0}, {20, "golden hammer", 0},
      {9, "fireball", 0},         {13, "black hole", 0},       {8, "yo-yo", 0},  {10, "lightning rod", 0},
      {2, "air strike", 0.9f},    {16, "meteor shower", 1.4f},
  };
  // Pulls from the aim line: straight back, back and to the right (aiming left), a short one to the left.
  const Vec3 pulls[] = {{0, -4.1f, 0}, {0.5f, -4.3f, 0}, {-0.3f, -3.75f, 0}};
  for (const Case& c : cases) {
    for (const Vec3& pull : pulls) {
      SCOPED_TRACE(std::string(c.name) + " pulled to " + std::to_string(pull.x) + ", " + std::to_string(pull.y));
      UserData::SetWeaponUseTime(c.id, 600);  // a try-out weapon's ten minutes
      WeaponController* w = Equip(Record(c.id));
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(landing_mark::ShowsFor(w->weaponType));
      Run(2);  // ready to fire
      ASSERT_FALSE(MarkShown(w));
      Press({0, StaticData::startPos_Weapon, 0});
      Move({0.6f, -3.9f, 0}, 3);
      ASSERT_TRUE(MarkShown(w)) << "the mark shows while aiming";
      const Vec3 first = Mark(w)->transform().position();
      Move(pull, 3);
      const Vec3 mark = Mark(w)->transform().position();
      EXPECT_GT(Vec3::Distance(first, mark), 0.3f) << "the mark follows the pull";
      EXPECT_NEAR(Mark(w)->transform().eulerAngles().z, 0.f, 1e-3f) << "upright, whatever the aim";
      Release();
      EXPECT_FALSE(MarkShown(w)) << "gone at the release";
      Landings landed;
      for (int f = 0; f < 600 && (landed.points.empty() || int(landed.points.size()) < Record(c.id).eachBulletNum);
           ++f) {
        landed.Look(LiveBullets());
        Frames(1);
      }
      ASSERT_EQ(int(landed.points.size()), Record(c.id).eachBulletNum) << "every shot came down";
      for (const Vec3& p : landed.points) {
        EXPECT_LE(std::fabs(p.x - mark.x), c.scatter + 1e-3f) << p.x << " for a mark at " << mark.x;
        EXPECT_LE(std::fabs(p.y - mark.y), c.scatter + 1e-3f) << p.y << " for a mark at " << mark.y;
      }
      Run(12);  // the shots end before the next weapon
    }
  }
}

TEST_F(LandingMarkTest, StraightShotsShowNoMark) {
  struct Case {
    int id;
    const char* name;
  };
  // Held or released, these fly along the aim (the bomb chooses its own way down).
  const Case cases[] = {{0, "pistol"}, {5, "longbow"}, {4, "bouncer"}, {7, "shuriken"}, {11, "melody"}, {17, "nuke"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeaponController* w = Equip(Record(c.id));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(landing_mark::ShowsFor(w->weaponType));
    Run(2);
    Press({0, StaticData::startPos_Weapon, 0});
    Move({0.3f, -4.2f, 0}, 5);
    EXPECT_FALSE(MarkShown(w));
    Release();
    Run(8);
  }
}

}  // namespace
}  // namespace wtest
