// The end behaviours: their waits, the delay countdown, the blast (effect, sound, vibration) and the
// debris launched through the projectile's own launcher.
#include <set>

#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

// What the test keeps of a projectile's end, readable after the projectile has gone.
struct EndLog {
  int ends = 0;
  // Negative means the end step has not run yet.
  double endAt = -1;
};

// A projectile whose end step hands straight over to its end behaviour, noting when.
class EndingBullet : public KindBullet {
  ENG_COMPONENT(EndingBullet)
 public:
  // Must be set before the end step, which writes through it without a null check.
  EndLog* log = nullptr;
  void OnDestroyBullet() override {
    ++log->ends;
    log->endAt = eng::Time::time();
    EndBehaviour(0);
  }
};

// Notes the game time at which its object goes.
class RemovalWatch : public eng::Component {
  ENG_COMPONENT(RemovalWatch)
 public:
  // Optional: left null, the removal goes unrecorded.
  double* at = nullptr;
  void OnDestroy() override {
    if (at) *at = eng::Time::time();
  }
};

class WeaponEndTest : public WeaponTest {
 protected:
  struct Made {
    EndingBullet* bullet;
    DestroyBullet* end;
  };
  // The log and the removal time belong to the fixture, and each call resets them, so only the
  // latest shot can be followed. An earlier shot must be gone, or never end, before the next one
  // is made.
  Made Make(DestroyType type, float delay = 0, Vec3 at = {0, 1, 0}) {
    GameObject* o = GameObject::Create("Shot", game->m_Buttle_Tra.get());
    o->transform().SetPosition(at);
    o->AddComponent<eng::Rigidbody2D>()->SetGravityScale(0);
    auto* d = o->AddComponent<DestroyBullet>();
    d->destroyType = type;
    d->delayTime = delay;
    auto* b = o->AddComponent<EndingBullet>();
    log = EndLog{};
    b->log = &log;
    b->Init(WeaponType::Cannon, 5, 1, ShapeStyle::Circle, false);
    o->AddComponent<RemovalWatch>()->at = &removedAt;
    // delayTime is assigned after the component was added, so this call by hand makes sure the new
    // value is the one read.
    d->OnEnable();  // the template's delay is read when the component is enabled
    removedAt = -1;
    return {b, d};
  }
  GameObject* Effect(GameObject* parent) {
    GameObject* fx = GameObject::Create("Blast", parent);
    // Starts hidden, so a test that finds it active knows the blast switched it on.
    fx->SetActive(false);
    return fx;
  }
  // The launcher goes on the ending projectile itself, and the templates keep the order given.
  // Attack is drawn from 3 up to but not including 6, so debris carry 3, 4 or 5.
  void WithDebris(DestroyBullet* d, WeaponType kind, const std::vector<std::string>& templates) {
    d->gameObject()->AddComponent<LaunchBullet>();
    d->isCreateDebris = true;
    d->debrisType = kind;
    d->debrisMinAttack = 3;
    d->debrisMaxAttack = 6;
    d->debrisSpeed = 4;
    for (auto& t : templates) d->debrisObjs.push_back(scene->LoadTemplate(t));
  }
  // Projectiles in the container other than the one that ended.
  int Debris(const GameObject* self) const {
    int n = 0;
    for (int i = 0; i < game->m_Buttle_Tra->childCount(); ++i) {
      GameObject* o = game->m_Buttle_Tra->GetChild(i);
      // The pointer is only compared, so it may belong to an object already gone; null leaves
      // nothing out and counts the shot too.
      if (o != self && !o->destroyed()) ++n;
    }
    return n;
  }
  double removedAt = -1;
  EndLog log;
};

TEST_F(WeaponEndTest, VanishWaitsItsTimeAtLeastAFrame) {
  for (float wait : {0.f, 0.5f}) {
    SCOPED_TRACE(wait);
    auto m = Make(DestroyType::None);
    const double t0 = eng::Time::time();
    m.end->OnDestroyBulletAnim(wait);
    EXPECT_LT(removedAt, 0) << "never in the same frame";
    Run(wait + 0.2);
    ASSERT_GE(removedAt, 0);
    // A wait of 0 still takes one frame of 1/60 s, while a wait of 0.5 ends between 0.5 and about
    // 0.517 s.
    EXPECT_GE(removedAt - t0, std::max(wait, 1.f / 60) - 1e-6);
    EXPECT_LE(removedAt - t0, wait + 1.f / 60 + 1e-6);
  }
}

TEST_F(WeaponEndTest, ATimedEndLivesOnForItsDelayAndAFrame) {
  auto m = Make(DestroyType::Time, 2);
  GameObject* countdown = GameObject::Create("Countdown", m.bullet->gameObject());
  countdown->SetActive(false);
  m.end->m_DelayAnim_Obj = countdown;
  const double t0 = eng::Time::time();
  m.bullet->IsDestroyBullet();
  EXPECT_TRUE(m.end->isStartDelay);
  EXPECT_TRUE(countdown->activeSelf()) << "the countdown shows while the delay runs";
  Run(1.0);
  // About one second remains here. No frame runs between this read and the comparison, so a
  // difference could only come from the second request restarting the countdown.
  const float left = m.end->time_delay;
  m.bullet->IsDestroyBullet();
  EXPECT_FLOAT_EQ(m.end->time_delay, left) << "a second request leaves the countdown alone";
  EXPECT_EQ(log.ends, 0);
  while (log.ends == 0 && eng::Time::time() - t0 < 3) Frames(1);
  ASSERT_EQ(log.ends, 1);
  EXPECT_NEAR(log.endAt - t0, 2.0 + 1.0 / 60, 1.0 / 60 + 1e-6) << "the first frame after the delay ran out";
  EXPECT_FALSE(countdown->activeSelf());
  EXPECT_FALSE(m.end->isStartDelay);
  Run(0.1);
  EXPECT_NEAR(removedAt - log.endAt, 1.0 / 60, 1e-6) << "removed on the next frame";
}

TEST_F(WeaponEndTest, ABlastWithoutEffectOrDebrisOnlyWaits) {
  auto m = Make(DestroyType::Blast);
  // The record may hold vibrations from earlier, so it is emptied before the blast.
  Haptics().played.clear();
  m.bullet->IsDestroyBullet();
  EXPECT_EQ(log.ends, 1) << "no delay for a blast";
  Run(0.1);
  EXPECT_NEAR(removedAt - log.endAt, 1.0 / 60, 1e-6);
  EXPECT_TRUE(Haptics().played.empty());
}

TEST_F(WeaponEndTest, BlastAndTimedBlastShowTheirEffectThenDebrisThenGo) {
  struct Case {
    DestroyType type;
    float delay;
    bool vibrates;
    double removalAfterDebris;
  };
  // A plain blast vibrates and goes half a second after its debris; the timed one first waits 0.3
  // s, stays still and goes a full second after them.
  for (const Case& c : {Case{DestroyType::Blast, 0, true, 0.5}, Case{DestroyType::TimeBlast, 0.3f, false, 1.0}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto m = Make(c.type, c.delay);
    GameObject* fx = Effect(m.bullet->gameObject());
    m.end->m_Blast_Effect_Obj = fx;
    m.end->m_Blast_Effect_AudioClip = eng::Resources::LoadSound("SFX/blast");
    m.end->m_Blast_Effect_AudioClip_SoundValue = 0.7f;
    m.end->blastEffectTime = 0.4f;
    WithDebris(m.end, WeaponType::Firearm, {"Prefabs/Bullets/Bullet", "Prefabs/Bullets/Bullet"});
    Haptics().played.clear();
    m.bullet->IsDestroyBullet();
    // Long enough for the delay and its extra frame (0.317 s of 0.35 in the timed case), yet well
    // short of the 0.4 s effect, so no debris can exist at the checks below.
    Run(c.delay + 0.05);
    ASSERT_EQ(log.ends, 1);
    const double t0 = log.endAt;
    GameObject* self = m.bullet->gameObject();  // compared with, never read, once it may have gone
    Frames(1);
    EXPECT_TRUE(fx->activeSelf()) << "the effect shows on the frame after the end step";
    auto sources = self->GetComponents<eng::AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_FLOAT_EQ(sources[0]->volume(), 0.7f);
    EXPECT_EQ(Haptics().played, c.vibrates ? std::vector<ShakeKind>{ShakeKind::Default} : std::vector<ShakeKind>{});
    EXPECT_EQ(Debris(self), 0);
    double debrisAt = -1;
    // Stepped frame by frame so the debris time is exact to one frame. The slowest case needs
    // about 1.42 s, and the 2.5 s limit stops a projectile that never goes from hanging the test.
    while (eng::Time::time() - t0 < 2.5 && removedAt < 0) {
      Frames(1);
      if (debrisAt < 0 && Debris(self) > 0) debrisAt = eng::Time::time();
    }
    ASSERT_GE(debrisAt, 0);
    EXPECT_NEAR(debrisAt - t0, 1.0 / 60 + 0.4, 1.0 / 60 + 1e-6) << "debris after the effect's time";
    // Null counts every live projectile, so the shot itself is subtracted if it is still there.
    EXPECT_EQ(Debris(nullptr) - (removedAt < 0 ? 1 : 0), 2) << "one of each template, in order";
    EXPECT_NEAR(removedAt - debrisAt, c.removalAfterDebris, 1.0 / 60 + 1e-6);
    game->ClearProjectiles();
    // Lets the cleared objects go before the next case resets the removal time and counts the
    // container.
    Frames(1);
  }
}

TEST_F(WeaponEndTest, RandomDebrisCountsStayBelowTheUpperBound) {
  struct Case {
    int min, max;
    std::set<int> counts;
  };
  // The upper bound is left out, so 2 to 5 gives 2, 3 or 4, but equal bounds give that number. The
  // count is the total, not per template: two templates with 3 and 3 make three debris, not six.
  for (const Case& c : {Case{2, 5, {2, 3, 4}}, Case{3, 3, {3}}}) {
    std::set<int> seen;
    // With even draws, 40 rounds miss one of three values about three times in ten million.
    for (int i = 0; i < 40; ++i) {
      auto m = Make(DestroyType::Blast);
      WithDebris(m.end, WeaponType::Firearm, {"Prefabs/Bullets/Bullet", "Prefabs/Bullets/Bullet"});
      m.end->isRandomCreate = true;
      m.end->minCreateNum = c.min;
      m.end->maxCreateNum = c.max;
      // Called directly, so the debris appear at once without the blast or its waits.
      m.end->OnCreateDebris();
      seen.insert(Debris(m.bullet->gameObject()));
      game->ClearProjectiles();
      Frames(1);
    }
    EXPECT_EQ(seen, c.counts);
  }
}

TEST_F(WeaponEndTest, DebrisFlyFromTheProjectileByTheirKind) {
  // Straight debris follow the projectile's heading; lobbed ones fly to a point within the scope.
  auto m = Make(DestroyType::Blast, 0, {0.5f, 1, 0});
  m.bullet->transform().SetEulerAngles({0, 0, 40});
  WithDebris(m.end, WeaponType::Firearm, {"Prefabs/Bullets/Bullet"});
  m.end->OnCreateDebris();
  auto live = LiveBullets();
  // The shot comes first and its one piece of debris second.
  ASSERT_EQ(live.size(), 2u);
  Bullet* spark = live[1];
  EXPECT_EQ(spark->GetWeaponType(), WeaponType::Firearm);
  EXPECT_GE(spark->attack, 3);
  EXPECT_LT(spark->attack, 6);
  EXPECT_EQ(spark->transform().position(), (Vec3{0.5f, 1, 0}));
  EXPECT_NEAR(spark->transform().eulerAngles().z, 40, 1e-3);

  auto n = Make(DestroyType::Blast, 0, {-1, 2, 0});
  WithDebris(n.end, WeaponType::Cannon, {"Prefabs/Bullets/Spark"});
  // The scope reaches both ways on each axis: from (-1, 2), x lands between -1.8 and -0.2 and y
  // between 1.2 and 2.8.
  n.end->debrisMoveScope = 0.8f;
  for (int i = 0; i < 10; ++i) {
    // Each launch picks a new end point and overwrites debrisEndPos, so it must be compared with
    // the newest projectile before the next round.
    n.end->OnLaunchDebris(n.end->debrisObjs[0].get());
    EXPECT_LE(std::fabs(n.end->debrisEndPos.x + 1), 0.8f + 1e-5);
    EXPECT_LE(std::fabs(n.end->debrisEndPos.y - 2), 0.8f + 1e-5);
    auto* lobbed = LiveBullets().back()->gameObject()->GetComponent<Cannon_Bullet>();
    ASSERT_NE(lobbed, nullptr);
    EXPECT_EQ(lobbed->endPos, n.end->debrisEndPos);
  }
}

TEST_F(WeaponEndTest, SomeEndsMakeNoDebris) {
  struct Case {
    const char* why;
    WeaponType kind;
    Vec3 at;
    bool launcher;
  };
  const float W = GameConfig::ScreenWidth;
  // The position half a unit past the edge is still within the one-unit margin of the projectile's
  // own bounds check, so debris follow the tighter limit of the screen itself.
  const Case cases[] = {
      {"meteor debris", WeaponType::Aerolite, {0, 1, 0}, true},
      {"laser debris", WeaponType::Lottomr, {0, 1, 0}, true},
      {"off the screen", WeaponType::Firearm, {W + 0.5f, 1, 0}, true},
      {"no launcher", WeaponType::Firearm, {0, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto m = Make(DestroyType::Blast, 0, c.at);
    GameObject* fx = Effect(m.bullet->gameObject());
    m.end->m_Blast_Effect_Obj = fx;
    m.end->blastEffectTime = 0.1f;
    // Every case gets the same usable templates, so an empty result comes from the kind, the place
    // or the launcher and not from an empty list.
    WithDebris(m.end, c.kind, {"Prefabs/Bullets/Meteor", "Prefabs/Bullets/Laser", "Prefabs/Bullets/Bullet"});
    if (!c.launcher) eng::Component::Destroy(m.bullet->GetComponent<LaunchBullet>());
    // The launcher must be gone before the end is requested.
    Frames(1);
    m.bullet->IsDestroyBullet();
    Frames(2);
    EXPECT_TRUE(fx->activeSelf()) << "the blast still plays";
    Run(1.0);
    EXPECT_GE(removedAt, 0) << "and the projectile still goes";
    // Counts the shot as well as any debris, so zero means both that it left and that it launched
    // nothing.
    EXPECT_EQ(Bullets(), 0);
  }
}

TEST_F(WeaponEndTest, SoundOffAddsNoSourceAndASecondEndingIsIgnored) {
  UserData::CloseSound();
  auto m = Make(DestroyType::Blast);
  m.end->m_Blast_Effect_Obj = Effect(m.bullet->gameObject());
  m.end->m_Blast_Effect_AudioClip = eng::Resources::LoadSound("SFX/blast");
  m.end->blastEffectTime = 0.3f;
  m.bullet->IsDestroyBullet();
  // With no wait, either of these calls would remove the projectile on the next frame if it were
  // accepted, well before the 0.3 s effect is over.
  m.end->OnDestroyBulletAnim(0);
  m.end->OnDestroyBulletAnim_None(0);
  Frames(2);
  EXPECT_TRUE(m.bullet->gameObject()->GetComponents<eng::AudioSource>().empty());
  EXPECT_LT(removedAt, 0) << "the first ending (the blast) runs, the others are ignored";
  // With the two frames above this makes about 0.43 s, enough for one frame and the 0.3 s effect;
  // without debris there is no further half-second wait.
  Run(0.4);
  EXPECT_GE(removedAt, 0);
}

}  // namespace
}  // namespace wtest
