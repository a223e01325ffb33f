// The launch patterns: fan and random spread, one attack drawn per projectile, the sound, the kind
// given to every clone, where clones start, the sky pattern's gunsight and the patterns that launch
// nothing.
#include <set>

#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

class WeaponLaunchTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    launcher = GameObject::Create("Launcher");
    // Half a unit or more below the launch positions passed in by the tests, so a clone left at
    // the launcher can be told from one moved to its launch position.
    launcher->transform().SetPosition({0.5f, -3, 0});
    lb = launcher->AddComponent<LaunchBullet>();
    events.clear();
  }
  // The template as a weapon holds it: an inactive clone of the registered projectile.
  GameObject* Template(const std::string& name) {
    // The clone hangs under the launcher and not under the projectile parent, and is put to sleep
    // at once, so it does not count among the live projectiles.
    GameObject* t =
        GameObject::Instantiate(scene->LoadTemplate("Prefabs/Bullets/" + name), launcher->transform().position(),
                                launcher->transform().eulerAngles(), launcher);
    t->SetActive(false);
    return t;
  }
  static std::vector<float> Z(const std::vector<Vec3>& r) {
    std::vector<float> out;
    for (auto& v : r) out.push_back(v.z);
    return out;
  }
  // The pattern of `kind`, with a count of `n`, attack 4 and speed 5, aimed at (0.5, 1).
  void Fire(WeaponType kind, GameObject* t, int n) {
    // Only y differs between the two points, so the aim is straight up.
    const Vec3 from{0.5f, -2.5f, 0}, to{0.5f, 1, 0};
    GameObject* parent = game->m_Buttle_Tra.get();
// The kind's name is pasted into the method name, so a kind can be listed below only if
// LaunchBullet has an OnLaunchButtle_ method with exactly that ending. The arguments go by
// position: template, count, sound path, volume, shape, speed, lowest and highest attack, rotation
// type, deflection, start, target, parent. Both attacks are 4, so the draw has one outcome.
#define PS_FIRE(K) \
  case WeaponType::K: lb->OnLaunchButtle_##K({t, n, "", 1, ShapeStyle::Circle, 5, 4, 4, 0, 0, from, to, parent}); break;
    // There is no default case: a kind missing from this list launches nothing, and the count
    // check in the calling test then fails.
    switch (kind) {
      PS_FIRE(Firearm)
      PS_FIRE(Cannon)
      PS_FIRE(BowArrow) PS_FIRE(Hammer) PS_FIRE(Rebound) PS_FIRE(Shuriken) PS_FIRE(YoYo) PS_FIRE(Flame) PS_FIRE(Flash)
          PS_FIRE(Note) PS_FIRE(Lottomr) PS_FIRE(BlackHole) PS_FIRE(AirSupport) PS_FIRE(NBomb) PS_FIRE(Aerolite)
    }
#undef PS_FIRE
  }
  GameObject* launcher = nullptr;
  LaunchBullet* lb = nullptr;
};

TEST_F(WeaponLaunchTest, FanRotationsOpenCounterClockwiseFromTheAim) {
  struct Case {
    float aim, deflection;
    int sum;
    std::vector<float> expected;
  };
  // The fan starts at the aim and spans twice the deflection, shared among the gaps between shots.
  // Aim 10, deflection 15 and 3 shots give a step of 2 * 15 / 2 = 15, so 10, 25, 40; with
  // deflection 30 and 2 shots the one gap is 60, so 10 and 70. The last angle may reach 360
  // without wrapping to 0, and a count of 0 or less gives an empty list.
  const Case cases[] = {
      {10, 15, 3, {10, 25, 40}},     {10, 15, 1, {10}}, {10, 30, 2, {10, 70}}, {350, 5, 3, {350, 355, 360}},
      {-20, 10, 3, {340, 350, 360}},  // the aim is read as 0..360
      {0, 0, 4, {0, 0, 0, 0}},       {10, 15, 0, {}},   {10, 15, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "aim " << c.aim << " deflection " << c.deflection << " sum " << c.sum);
    launcher->transform().SetEulerAngles({0, 0, c.aim});
    auto z = Z(LaunchBullet::GetRotationVector3(launcher->transform(), 1, c.deflection, c.sum));
    // Stops the case on a wrong length, because the loop below indexes both lists.
    ASSERT_EQ(z.size(), c.expected.size());
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], c.expected[i], 1e-3) << i;
  }
}

TEST_F(WeaponLaunchTest, RandomRotationsScatterWithinTheSpread) {
  struct Case {
    int type;
    float aim, deflection;
  };
  // Type 1 is the fan; the types tried here, -1 among them, scatter at random. The case with aim 0
  // and deflection 20 expects angles from about -20 to 20, so the results are not brought into
  // 0..360.
  for (const Case& c : {Case{0, 30, 0}, Case{0, 30, 12}, Case{2, 300, 5}, Case{-1, 0, 20}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " deflection " << c.deflection);
    launcher->transform().SetEulerAngles({0, 0, c.aim});
    auto z = Z(LaunchBullet::GetRotationVector3(launcher->transform(), c.type, c.deflection, 200));
    ASSERT_EQ(z.size(), 200u);
    std::set<float> distinct(z.begin(), z.end());
    float lo = *std::min_element(z.begin(), z.end()), hi = *std::max_element(z.begin(), z.end());
    EXPECT_GE(lo, c.aim - c.deflection - 1e-3);
    EXPECT_LE(hi, c.aim + c.deflection + 1e-3);
    if (c.deflection == 0) {
      EXPECT_EQ(distinct.size(), 1u) << "no spread: exactly the aim";
    } else {
      // Two draws may happen to agree, so 150 of 200 is enough; one draw shared by the whole list
      // would give a single value.
      EXPECT_GT(distinct.size(), 150u) << "each entry drawn on its own";
      // The draws must also use the width of the spread. For aim 30 and deflection 12 the lowest
      // has to fall below 20.4 and the highest above 39.6, which 200 even draws practically cannot
      // miss.
      EXPECT_LT(lo, c.aim - c.deflection * 0.8f);
      EXPECT_GT(hi, c.aim + c.deflection * 0.8f);
    }
  }
}

TEST_F(WeaponLaunchTest, EveryProjectileDrawsItsOwnAttackBelowTheUpperBound) {
  std::set<int> seen;
  // Enough draws that each of the three values turns up; 8 must not appear, as the upper bound is
  // exclusive.
  for (int i = 0; i < 400; ++i) seen.insert(LaunchBullet::DrawAttack(5, 8));
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
  // Equal bounds would be an empty range under that rule, so they give the lower bound itself.
  EXPECT_EQ(LaunchBullet::DrawAttack(5, 5), 5);

  GameObject* t = Template("Bullet");
  // The range holds fifty values, 10 to 59, so five separate draws coming out all equal is very
  // unlikely.
  lb->LaunchFirearm(
      {t, 5, "", 1, ShapeStyle::Circle, 20, 10, 60, 0, 0, {0.5f, -2.5f, 0}, {}, game->m_Buttle_Tra.get()});
  auto shots = LiveBullets();
  ASSERT_EQ(shots.size(), 5u);
  std::set<int> attacks;
  for (Bullet* b : shots) {
    EXPECT_GE(b->attack, 10);
    EXPECT_LT(b->attack, 60);
    attacks.insert(b->attack);
  }
  EXPECT_GT(attacks.size(), 1u) << "five projectiles, five draws";
}

TEST_F(WeaponLaunchTest, EachPatternGivesItsKindAndLaunchesItsTemplate) {
  struct Case {
    const char* tmpl;
    WeaponType kind;
  };
  // The laser has no row here because its pattern launches nothing; it is tried after the loop.
  const Case cases[] = {
      {"Bullet", WeaponType::Firearm}, {"Grenade", WeaponType::Cannon},      {"Arrow", WeaponType::BowArrow},
      {"Hammer", WeaponType::Hammer},  {"VolleyBall", WeaponType::Rebound},  {"Shuriken", WeaponType::Shuriken},
      {"YoYo", WeaponType::YoYo},      {"Fireball", WeaponType::Flame},      {"Lightning", WeaponType::Flash},
      {"Note", WeaponType::Note},      {"BlackHole", WeaponType::BlackHole}, {"AirBomb", WeaponType::AirSupport},
      {"Nuke", WeaponType::NBomb},     {"Meteor", WeaponType::Aerolite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    GameObject* t = Template(c.tmpl);
    Fire(c.kind, t, 2);
    auto shots = LiveBullets();
    ASSERT_EQ(shots.size(), 2u);
    for (Bullet* b : shots) {
      EXPECT_EQ(b->GetWeaponType(), c.kind);
      EXPECT_EQ(b->attack, 4);
      EXPECT_FLOAT_EQ(b->GetSpeed(), 5);
      EXPECT_FALSE(b->GetIsSimulated()) << "no gravity";
      EXPECT_EQ(b->gameObject()->parent(), game->m_Buttle_Tra.get());
      EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    }
    EXPECT_FALSE(t->activeSelf()) << "the template stays asleep";
    // Each round expects exactly two live projectiles, so those of the previous round must be gone
    // first.
    game->ClearProjectiles();
    Frames(1);
  }
  // The laser's pattern, a count of 0 and a template without the pattern's kind launch nothing.
  lb->LaunchLottomr(
      {Template("Laser"), 3, "SFX/launch_laser", 1, ShapeStyle::None, 0, 1, 1, 0, 0, {}, {}, game->m_Buttle_Tra.get()});
  lb->LaunchFirearm(
      {Template("Bullet"), 0, "", 1, ShapeStyle::Circle, 5, 1, 1, 0, 0, {}, {}, game->m_Buttle_Tra.get()});
  lb->LaunchRebound(
      {Template("Bullet"), 2, "", 1, ShapeStyle::Circle, 5, 1, 1, 0, 0, {}, {}, game->m_Buttle_Tra.get()});
  // One check for the three launches above: a projectile from any of them makes it fail.
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(WeaponLaunchTest, TheShotSoundPlaysOnceAndAnEmptyPathPlaysNothing) {
  // A launch sound becomes an AudioSource component on this object, so the number of components
  // tells how many sounds were started.
  GameObject* music = scene->FindByPath("ZK_Music");
  ASSERT_NE(music, nullptr);
  lb->LaunchNote({Template("Note"),
                           3,
                           "SFX/launch_note",
                           0.5f,
                           ShapeStyle::Circle,
                           12,
                           2,
                           4,
                           0,
                           14,
                           {0.5f, -2.5f, 0},
                           {},
                           game->m_Buttle_Tra.get()});
  auto sources = music->GetComponents<eng::AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.5f);
  EXPECT_EQ(Bullets(), 3);
  lb->LaunchNote({Template("Note"),
                           2,
                           "",
                           1,
                           ShapeStyle::Circle,
                           12,
                           2,
                           4,
                           0,
                           14,
                           {0.5f, -2.5f, 0},
                           {},
                           game->m_Buttle_Tra.get()});
  EXPECT_EQ(music->GetComponents<eng::AudioSource>().size(), 1u);
  // The first launch left 3 projectiles and this one adds 2, while the number of sources stays at
  // 1.
  EXPECT_EQ(Bullets(), 5) << "still launched";
  lb->LaunchFirearm({Template("Bullet"),
                              0,
                              "SFX/launch_firearm",
                              1,
                              ShapeStyle::Circle,
                              12,
                              2,
                              4,
                              0,
                              0,
                              {},
                              {},
                              game->m_Buttle_Tra.get()});
  EXPECT_EQ(music->GetComponents<eng::AudioSource>().size(), 2u) << "a count of 0 still plays the sound";
}

TEST_F(WeaponLaunchTest, DirectShotsStartAtTheLauncherAlongTheirRotation) {
  launcher->transform().SetEulerAngles({0, 0, 20});
  lb->LaunchBowArrow(
      {Template("Arrow"), 3, "", 1, ShapeStyle::Box, 26, 7, 7, 1, 10, {0.5f, -2.4f, 0}, {}, game->m_Buttle_Tra.get()});
  auto shots = LiveBullets();
  ASSERT_EQ(shots.size(), 3u);
  // The launcher's aim of 20, then a fan step of 2 * 10 / 2 = 10.
  const float expected[] = {20, 30, 40};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(shots[i]->transform().eulerAngles().z, expected[i], 1e-3);
    EXPECT_EQ(shots[i]->transform().position(), (Vec3{0.5f, -2.4f, 0})) << "moved to the launch position";
  }
  // A physics step later each flies along its own up axis at its speed (the push of one step).
  Frames(2);
  for (size_t i = 0; i < 3; ++i) {
    auto* rb = shots[i]->GetComponent<eng::Rigidbody2D>();
    // Angles run counter-clockwise from up, so the direction is (-sin, cos). The middle arrow at
    // 30 degrees should move at about (-13, 22.5).
    const float a = expected[i] * eng::kDeg2Rad;
    EXPECT_NEAR(rb->velocity().x, -std::sin(a) * 26, 0.05);
    EXPECT_NEAR(rb->velocity().y, std::cos(a) * 26, 0.05);
  }
}

TEST_F(WeaponLaunchTest, ASkyShotShowsTheGunsightBeforeAnyBomb) {
  lb->LaunchAirSupport({Template("AirBomb"),
                                 3,
                                 "",
                                 1,
                                 ShapeStyle::Circle,
                                 12,
                                 30,
                                 40,
                                 0,
                                 0.9f,
                                 {0, -2.6f, 0},
                                 {1, 2, 0},
                                 game->m_Buttle_Tra.get()});
  EXPECT_EQ(events, (std::vector<std::string>{"gunsight+"}));
  // The projectile count noted when the gunsight came up. Zero here together with three bombs at
  // the end proves the order, which the event list alone does not show.
  EXPECT_EQ(bulletsWhenGunsightShown, 0);
  // The gunsight goes to the target point, not to the launch position.
  EXPECT_EQ(game->gunsight_Obj->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(LiveBullets().size(), 3u);
}

}  // namespace
}  // namespace wtest
