// The projectile kinds: straight, bouncing and lobbed flights, the grenade chain, the shuriken's
// pass-through, the yo-yo's trip, the lightning bolt and its strip, the sky kinds and the bomb.
#include <cmath>

#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

class WeaponKindsTest : public WeaponTest {
 protected:
  // A clone of a registered projectile, launched as its pattern would: Init, then OnLaunch by the test.
  template <class Kind>
  Kind* Clone(const std::string& name, WeaponType type, int attack, float speed, ShapeStyle shape, Vec3 at = {0, 0, 0},
              float degrees = 0) {
    GameObject* proto = scene->LoadTemplate("Prefabs/Bullets/" + name);
    GameObject* o = GameObject::Instantiate(proto, at, Vec3{0, 0, degrees}, nullptr);
    o->SetActive(true);
    Kind* k = o->GetComponent<Kind>();
    EXPECT_NE(k, nullptr) << name;
    if (k) k->Init(type, attack, speed, shape, false);
    return k;
  }
  // A bare lobbed projectile, collider on a child, that stays a while after its end step (a blast
  // with a long effect) so that the test can look at it.
  template <class Kind>
  Kind* Lobbed(float speed, DestroyType end = DestroyType::Blast, float delay = 0) {
    GameObject* o = GameObject::Create("Lobbed");
    o->AddComponent<eng::Rigidbody2D>()->SetGravityScale(0);
    GameObject* c = GameObject::Create("Collider", o);
    c->AddComponent<eng::CircleCollider2D>()->SetRadius(0.3f);
    GameObject* pic = GameObject::Create("Sprite", o);
    auto* d = o->AddComponent<DestroyBullet>();
    d->destroyType = end;
    d->delayTime = delay;
    d->OnEnable();
    GameObject* fx = GameObject::Create("Blast", o);
    fx->SetActive(false);
    d->m_Blast_Effect_Obj = fx;
    d->blastEffectTime = 5;
    Kind* k = o->AddComponent<Kind>();
    k->m_Collider_Obj = c;
    k->m_SpriteRenderer_Obj = pic;
    k->Init(WeaponType::Cannon, 10, speed, ShapeStyle::Circle, false);
    return k;
  }
  GameObject* Wall(const std::string& name, Vec3 at, eng::Vec2 size) {
    GameObject* w = GameObject::Create(name, game->m_Other_Tra.get());
    w->SetTag(StaticData::Wall);
    w->transform().SetPosition(at);
    w->AddComponent<eng::BoxCollider2D>()->SetSize(size);
    return w;
  }
  GameObject* Field() { return game->m_Buttle_Tra.get(); }
};

TEST_F(WeaponKindsTest, StraightShotsFlyAtTheirSpeedAndEndOnceOffScreen) {
  auto* b = Clone<Firearm_Bullet>("Bullet", WeaponType::Firearm, 3, 10, ShapeStyle::Circle, {0, -2, 0});
  b->OnLaunch({0, -2, 0}, Field());
  EXPECT_TRUE(b->m_SpriteRenderer_Obj->activeSelf());
  Run(0.5);
  EXPECT_NEAR(b->transform().position().y, -2 + 10 * 0.5, 0.25);
  Run(0.8);
  EXPECT_EQ(Bullets(), 0) << "ended by the bounds check";
  // An arrow keeps its picture hidden at launch and never spins; a note draws its picture.
  auto* a = Clone<BowArrow_Bullet>("Arrow", WeaponType::BowArrow, 3, 26, ShapeStyle::Box);
  a->m_SpriteRenderer_Obj->SetActive(false);
  a->OnLaunch({0, -2, 0}, Field());
  EXPECT_FALSE(a->m_SpriteRenderer_Obj->activeSelf());
  auto* n = Clone<Note_Bullet>("Note", WeaponType::Note, 3, 12, ShapeStyle::Circle);
  n->OnLaunch({0, -2, 0}, Field());
  auto pic = weapon_view::GetSprite(n->m_SpriteRenderer_Obj.get());
  ASSERT_TRUE(pic);
  EXPECT_NE(std::find(n->m_Sprites.begin(), n->m_Sprites.end(), pic), n->m_Sprites.end());
  auto* keep = Clone<Note_Bullet>("Note", WeaponType::Note, 3, 12, ShapeStyle::Circle);
  auto before = weapon_view::GetSprite(keep->m_SpriteRenderer_Obj.get());
  keep->m_Sprites.clear();
  keep->OnLaunch({0, -2, 0}, Field());
  EXPECT_EQ(weapon_view::GetSprite(keep->m_SpriteRenderer_Obj.get()), before) << "an empty list keeps the picture";
}

TEST_F(WeaponKindsTest, TheLobbedFlightArcsOverItsDistance) {
  // D = 4 at speed 2: 2 s of flight, lift 5 t (2 - t), 5 at t = 1; grows the first 40 %, shrinks the last.
  auto* c = Lobbed<Cannon_Bullet>(2);
  c->transform().SetLocalScale(1.f);
  c->OnLaunch({0, 0, 0}, {4, 0, 0}, Field());
  EXPECT_FLOAT_EQ(c->FlightTime(), 2);
  EXPECT_FALSE(c->ShapeCollider()->enabled()) << "no collider in flight";
  EXPECT_FALSE(c->GetIsCompute());
  struct Sample {
    int frames;
    float x, y, scale;
  };
  const Sample samples[] = {{30, 1, 3.75f, 1.5f}, {30, 2, 5, 1.8f}, {24, 2.8f, 4.2f, 1.6f}, {37, 4, 0, 1.0f}};
  int done = 0;
  for (const Sample& s : samples) {
    Frames(s.frames);
    done += s.frames;
    SCOPED_TRACE(done);
    if (done < 121) {
      EXPECT_NEAR(c->transform().position().x, s.x, 1e-3);
      EXPECT_NEAR(c->transform().position().y, s.y, 2e-3);
      // Frame time adds up to t in steps of 1/60: the turns of the growth may fall a frame late.
      EXPECT_NEAR(c->scale, s.scale, 0.05f);
    }
  }
  // On the first frame with t >= 2 it has landed on the end point and ended.
  EXPECT_TRUE(c->isEnd);
  EXPECT_NEAR(c->transform().position().x, 4, 1e-4);
  EXPECT_NEAR(c->transform().position().y, 0, 1e-4);
  EXPECT_TRUE(c->GetIsCompute());
  EXPECT_TRUE(c->ShapeCollider()->enabled());

  // A delayed end keeps it flying on the same arc, past the target and sinking.
  auto* d = Lobbed<Cannon_Bullet>(2, DestroyType::Time, 0.5f);
  d->OnLaunch({0, 0, 0}, {4, 0, 0}, Field());
  Run(2.3);
  EXPECT_FALSE(d->isEnd);
  EXPECT_GT(d->transform().position().x, 4.4f);
  EXPECT_LT(d->transform().position().y, -0.5f);
  eng::Ref<Cannon_Bullet> delayed(d);
  Run(0.3);
  EXPECT_FALSE(delayed) << "ended after its delay and removed";

  // Start and end together: a flight of 0 that ends on its first frame.
  auto* z = Lobbed<Hammer_Bullet>(3);
  z->OnLaunch({1, 1, 0}, {1, 1, 0}, Field());
  Frames(1);
  EXPECT_TRUE(z->isEnd);
}

TEST_F(WeaponKindsTest, LobbedShotsStrikeOnlyWhereTheyLand) {
  // Blocks under the path are passed over; those at the landing point take the attack.
  TestBlock* under = Block({1, 0.6f, 0});
  TestBlock* at = Block({2, 0, 0});
  auto* h = Clone<Hammer_Bullet>("Hammer", WeaponType::Hammer, 5, 4, ShapeStyle::Box, {0, 0, 0});
  h->OnLaunch({0, 0, 0}, {2, 0, 0}, Field());
  Run(0.7);
  EXPECT_EQ(under->hits, 0);
  EXPECT_EQ(at->hits, 1);
  EXPECT_TRUE(h->m_SpriteRenderer_Obj->activeSelf()) << "the hammer stays in view where it lands";

  // The grenade's collider grows from 0 to 1 after landing, in about a tenth of a second.
  TestBlock* near = Block({3.3f, 0, 0});
  auto* g = Clone<Cannon_Bullet>("Grenade", WeaponType::Cannon, 9, 6, ShapeStyle::Circle, {3, 0, 0});
  g->OnLaunch({3, -1, 0}, {3, 0, 0}, Field());
  EXPECT_EQ(g->ColliderObject()->transform().localScale().x, 0.f);
  Run(0.2);
  ASSERT_TRUE(g->isEnd);
  EXPECT_FALSE(g->m_SpriteRenderer_Obj->activeSelf()) << "hidden on landing";
  Run(0.15);
  EXPECT_GE(g->colliderSize, 1.f);
  EXPECT_EQ(near->hits, 1);
}

TEST_F(WeaponKindsTest, ALandedGrenadeSetsOffAnotherGrenade) {
  auto* a = Lobbed<Cannon_Bullet>(2);
  auto* b = Lobbed<Cannon_Bullet>(2);
  a->OnLaunch({0, 0, 0}, {1, 0, 0}, Field());
  b->OnLaunch({0, 0, 0}, {3, 0, 0}, Field());
  eng::Collider2D* bCollider = b->ColliderObject()->GetComponent<eng::CircleCollider2D>();
  // Not yet landed: a touch does nothing.
  a->OnTriggerEnter2D(bCollider);
  EXPECT_FALSE(b->isEnd);
  Run(0.6);
  ASSERT_TRUE(a->isEnd);
  ASSERT_FALSE(b->isEnd);
  a->OnTriggerEnter2D(bCollider);
  EXPECT_TRUE(b->isEnd) << "the chain";
  // A touch by something that is not a grenade, or of a grenade that already went, changes nothing.
  auto* c = Lobbed<Cannon_Bullet>(2);
  c->OnLaunch({0, 0, 0}, {3, 0, 0}, Field());
  TestBlock* block = Block({5, 5, 0});
  a->OnTriggerEnter2D(block->GetComponent<eng::BoxCollider2D>());
  a->OnCollisionEnter2D(eng::Collision2D{nullptr, nullptr, block->gameObject(), {}, {}});
  EXPECT_FALSE(c->isEnd);

  // Two grenades landing together touch through the physics: both end once.
  auto* d = Clone<Cannon_Bullet>("Grenade", WeaponType::Cannon, 9, 6, ShapeStyle::Circle, {0, 2, 0});
  auto* e = Clone<Cannon_Bullet>("Grenade", WeaponType::Cannon, 9, 6, ShapeStyle::Circle, {0.3f, 2, 0});
  d->OnLaunch({0, 1, 0}, {0, 2, 0}, Field());
  e->OnLaunch({0.3f, 1, 0}, {0.3f, 2, 0}, Field());
  Run(0.5);
  EXPECT_TRUE(d->isEnd);
  EXPECT_TRUE(e->isEnd);
  EXPECT_TRUE(d->GetDestroyBullet()->IsEnding());
}

TEST_F(WeaponKindsTest, ABounceMirrorsTheHeadingAboutTheNormal) {
  struct Case {
    float heading;
    eng::Vec2 normal;
    float expected;
  };
  const Case cases[] = {
      {30, {1, 0}, -30},            // up-left off a left wall: up-right
      {-30, {-1, 0}, 30},           // up-right off a right wall
      {0, {0, -1}, 180},            // straight up into the top wall: straight down
      {160, {0, 1}, 20},            // down-left onto a block's top: up-left
      {90, {0.7071f, 0.7071f}, 0},  // heading left into a slope facing up-right: straight up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    auto* r = Clone<Rebound_Bullet>("VolleyBall", WeaponType::Rebound, 5, 9, ShapeStyle::Circle, {}, c.heading);
    const Vec3 up = r->transform().up();
    r->Rebound(c.normal);
    const float got = eng::WrapAngle(r->transform().eulerAngles().z);
    EXPECT_NEAR(eng::WrapAngle(got - c.expected), 0, 0.01);
    // The new direction of travel is the old one mirrored.
    const float d = up.x * c.normal.x + up.y * c.normal.y;
    const Vec3 mirrored{up.x - 2 * d * c.normal.x, up.y - 2 * d * c.normal.y, 0};
    EXPECT_NEAR(r->transform().up().x, mirrored.x, 1e-3);
    EXPECT_NEAR(r->transform().up().y, mirrored.y, 1e-3);
  }
}

TEST_F(WeaponKindsTest, BallsBounceOffBlocksAndWallsButFallThroughTheBottom) {
  Wall("Wall_Left", {-2, 0, 0}, {1, 20});
  Wall("Wall_Bottom", {0, -6, 0}, {20, 1});
  // Up-left into the left wall: it leaves up-right, with the wall's sound and no vibration.
  auto* r = Clone<Rebound_Bullet>("VolleyBall", WeaponType::Rebound, 5, 9, ShapeStyle::Circle, {0, 0, 0}, 30);
  r->OnLaunch({0, 0, 0}, Field());
  EXPECT_FALSE(r->GetIsTrigger()) << "a bouncing shot is solid";
  Frames(1);  // the ball's sound source is added when it starts
  Haptics().played.clear();
  Run(0.45);
  EXPECT_NEAR(eng::WrapAngle(r->transform().eulerAngles().z), -30, 0.5);
  auto* sound = dynamic_cast<eng::AudioSource*>(r->Sound.get());
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->clip, r->m_CollisionWall_Sound);
  EXPECT_TRUE(Haptics().played.empty());
  // Straight up into a block: the block takes the hit, the ball comes back down, a vibration.
  TestBlock* block = Block({2, 1, 0}, 1, 0.15f);
  auto* up = Clone<Rebound_Bullet>("VolleyBall", WeaponType::Rebound, 5, 9, ShapeStyle::Circle, {2, 0, 0}, 0);
  up->OnLaunch({2, 0, 0}, Field());
  Frames(1);
  Run(0.3);
  EXPECT_EQ(block->hits, 1);
  EXPECT_EQ(Haptics().played, std::vector<ShakeKind>{ShakeKind::Selection});
  EXPECT_NEAR(std::fabs(eng::WrapAngle(up->transform().eulerAngles().z)), 180, 0.5);
  EXPECT_EQ(dynamic_cast<eng::AudioSource*>(up->Sound.get())->clip, up->m_CollisionEnemy_Sound);
  // Straight down onto the bottom wall: no bounce, it falls through and ends off the screen.
  auto* down = Clone<Rebound_Bullet>("VolleyBall", WeaponType::Rebound, 5, 9, ShapeStyle::Circle, {3.5f, -4, 0}, 180);
  down->OnLaunch({3.5f, -4, 0}, Field());
  Run(0.3);
  EXPECT_TRUE(down->GetIsTrigger());
  EXPECT_NEAR(std::fabs(eng::WrapAngle(down->transform().eulerAngles().z)), 180, 0.5);
  Run(0.8);
  EXPECT_EQ(Bullets(), 0) << "every ball left through the bottom or the top";
}

TEST_F(WeaponKindsTest, AShurikenCutsThroughBlocksSpendingItsBudget) {
  std::vector<TestBlock*> column;
  for (int i = 0; i < 5; ++i) column.push_back(Block({0, 0.6f * (i + 1), 0}, 3));
  auto* s = Clone<Shuriken_Bullet>("Shuriken", WeaponType::Shuriken, 10, 10, ShapeStyle::Circle);
  s->OnLaunch({0, 0, 0}, Field());
  eng::Ref<Shuriken_Bullet> blade(s);
  float lastX = 0, lastY = 0;
  for (int i = 0; i < 60 && blade; ++i) {
    lastX = blade->transform().position().x;
    lastY = blade->transform().position().y;
    Frames(1);
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(column[i]->isDie) << i;
  EXPECT_EQ(column[3]->hits, 1) << "the fourth takes what is left";
  EXPECT_FALSE(column[3]->isDie);
  EXPECT_EQ(column[4]->hits, 0);
  EXPECT_FALSE(blade) << "its budget spent on the fourth, it ended";
  EXPECT_NEAR(lastX, 0, 1e-3) << "no bounce off blocks";
  EXPECT_NEAR(lastY, 2.4f, 0.4f);
}

TEST_F(WeaponKindsTest, TheYoYoGoesOutHoversAndComesBack) {
  WeaponController* w = Equip(Record(8));
  Frames(1);
  w->m_Weapon_Sprite_Obj_Right->SetActive(false);  // as the shot leaves it
  auto* y = Clone<YoYo_Bullet>("YoYo", WeaponType::YoYo, 100, 4, ShapeStyle::Circle);
  y->standingTime = 5;
  y->OnLaunch({0, -3, 0}, {0, 5, 0}, Field());
  auto* line = weapon_view::FindLine(y->gameObject());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(weapon_view::GetLineCount(line), 2);
  double t0 = eng::Time::time(), atTarget = -1, leftTarget = -1, back = -1;
  while (eng::Time::time() - t0 < 10 && back < 0) {
    Frames(1);
    if (atTarget < 0 && y->moveState == 1) atTarget = eng::Time::time() - t0;
    if (leftTarget < 0 && y->moveState == 2) leftTarget = eng::Time::time() - t0;
    if (y->isEnd) back = eng::Time::time() - t0;
  }
  EXPECT_NEAR(atTarget, 2, 0.04);
  EXPECT_NEAR(leftTarget - atTarget, 5, 0.04);
  EXPECT_NEAR(back - leftTarget, 2, 0.04);
  EXPECT_TRUE(w->m_Weapon_Sprite_Obj_Right->activeSelf()) << "the gun shows again when it is back";
  EXPECT_EQ(weapon_view::GetLinePoint(line, 0), (Vec3{0, -3, 0}));

  // A budget spent on the way out turns it home at once.
  auto* spent = Clone<YoYo_Bullet>("YoYo", WeaponType::YoYo, 2, 4, ShapeStyle::Circle);
  spent->OnLaunch({0, -3, 0}, {0, 5, 0}, Field());
  Run(0.5);
  spent->SubAttack(5);
  EXPECT_EQ(spent->moveState, 2);
  const float y0 = spent->transform().position().y;
  Frames(3);
  EXPECT_LT(spent->transform().position().y, y0);
  // A target off the screen: the bounds check turns it home.
  auto* far = Clone<YoYo_Bullet>("YoYo", WeaponType::YoYo, 100, 20, ShapeStyle::Circle);
  far->OnLaunch({0, -3, 0}, {0, 30, 0}, Field());
  Run(1.0);
  EXPECT_EQ(far->moveState, 2);
  EXPECT_LT(far->transform().position().y, GameConfig::ScreenHeight + 1.5f);
}

TEST_F(WeaponKindsTest, TheLightningBoltAndItsStrip) {
  auto* f = Clone<Flash_Bullet>("Lightning", WeaponType::Flash, 20, 1, ShapeStyle::Polygon, {0.5f, -3, 0}, 35);
  f->NumberOfSegments = 5;
  f->Randomness = 0;
  f->FrameRate = 0;
  f->colliderWidth = 0.12f;
  f->OnLaunch({0, 0, 0}, {5, 0, 0}, Field());
  EXPECT_EQ(f->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(f->transform().eulerAngles().z, 0, 1e-4) << "its own coordinates are the world's";
  auto* line = weapon_view::FindLine(f->gameObject());
  ASSERT_EQ(weapon_view::GetLineCount(line), 5);
  const float xs[] = {0, 1, 2, 3, 5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(weapon_view::GetLinePoint(line, i), (Vec3{xs[i], 0, 0})) << i;
  // The strip: down one side from the last point to the first, back up the other.
  const std::vector<eng::Vec2> expected = {{5, -0.06f}, {3, -0.06f}, {2, -0.06f}, {1, -0.06f}, {0, -0.06f},
                                           {0, 0.06f},  {1, 0.06f},  {2, 0.06f},  {3, 0.06f},  {5, 0.06f}};
  const auto& path = f->GetComponent<eng::PolygonCollider2D>()->points();
  ASSERT_EQ(path.size(), expected.size());
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_NEAR(path[i].x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(path[i].y, expected[i].y, 1e-5) << i;
  }
  // One segment point: a single point at the end and an empty strip.
  EXPECT_TRUE(f->GetColliderPath({Vec3{5, 0, 0}}).empty());
}

// The shipped bolt, redrawn again and again with its own jitter, aimed near and far: every point of
// the drawn line lies inside its collider, whatever shape the jitter gives it (a zigzag that folds
// back on itself included).
TEST_F(WeaponKindsTest, TheBoltsColliderCoversTheWholeDrawnBolt) {
  struct Aim {
    Vec3 from, to;
  };
  const Aim aims[] = {{{0, -3.2f, 0}, {0, 1.8f, 0}},
                      {{0, -3.2f, 0}, {2.5f, 3, 0}},
                      {{0, -3.2f, 0}, {-0.8f, -1.6f, 0}},
                      {{0, -3.2f, 0}, {0.3f, -2.4f, 0}}};
  int redraws = 0, missedRedraws = 0, samples = 0, missed = 0;
  for (const Aim& aim : aims) {
    auto* f = Clone<Flash_Bullet>("Lightning", WeaponType::Flash, 20, 1, ShapeStyle::Polygon);
    f->FrameRate = 0;  // drawn once at launch; the redraws below come from the test
    f->OnLaunch(aim.from, aim.to, Field());
    auto* line = weapon_view::FindLine(f->gameObject());
    ASSERT_NE(line, nullptr);
    eng::Collider2D* c = f->ShapeCollider();
    ASSERT_NE(c, nullptr);
    for (int k = 0; k < 150; ++k) {
      f->RenderLightning();
      ++redraws;
      bool lost = false;
      const int n = weapon_view::GetLineCount(line);
      for (int i = 0; i + 1 < n; ++i) {
        const Vec3 a = weapon_view::GetLinePoint(line, i), b = weapon_view::GetLinePoint(line, i + 1);
        for (int t = 0; t <= 8; ++t) {
          const Vec3 p = a + (b - a) * (t / 8.f);
          ++samples;
          if (!c->OverlapPoint(p.xy())) {
            ++missed;
            lost = true;
          }
        }
      }
      missedRedraws += lost;
      EXPECT_FALSE(c->OverlapPoint((aim.to + Vec3{1.5f, 0, 0}).xy())) << "and no further than the strip";
    }
    GameObject::Destroy(f->gameObject());
    Frames(1);
  }
  EXPECT_EQ(missed, 0) << missed << " of " << samples << " points of the drawn bolt lie outside its collider, in "
                       << missedRedraws << " of " << redraws << " redraws";
}

TEST_F(WeaponKindsTest, TheBoltIsRedrawnAtItsRateAndStrikesWhatItCrosses) {
  std::vector<TestBlock*> on, off;
  for (int i = 0; i < 6; ++i) on.push_back(Block({0.5f + i * 0.6f, 1.0f, 0}));
  for (int i = 0; i < 3; ++i) off.push_back(Block({0.5f + i * 0.6f, 2.0f, 0}));
  auto* f = Clone<Flash_Bullet>("Lightning", WeaponType::Flash, 20, 1, ShapeStyle::Polygon);
  f->FrameRate = 10;
  f->Randomness = 0.05f;
  f->NumberOfSegments = 8;
  auto* end = f->GetDestroyBullet();
  end->delayTime = 0.35f;
  end->OnEnable();
  f->OnLaunch({0, 1, 0}, {4, 1, 0}, Field());
  auto* line = weapon_view::FindLine(f->gameObject());
  const Vec3 first = weapon_view::GetLinePoint(line, 3);
  Run(0.05);
  EXPECT_EQ(f->RedrawCount(), 1);
  Run(0.1);
  EXPECT_EQ(f->RedrawCount(), 2);
  EXPECT_NE(weapon_view::GetLinePoint(line, 3), first) << "new jitter each time";
  for (auto* b : on) EXPECT_EQ(b->hits, 1);
  for (auto* b : off) EXPECT_EQ(b->hits, 0);
  Run(0.3);
  EXPECT_EQ(Bullets(), 0) << "gone once its delay has run";
}

TEST_F(WeaponKindsTest, TheBlackHoleHarmsNothingInFlightAndGrowsWhereItLands) {
  TestBlock* under = Block({0, 1, 0});
  std::vector<TestBlock*> ring;
  for (int i = 0; i < 8; ++i) {
    float a = i * eng::kPi / 4;
    ring.push_back(Block({0.6f * std::cos(a), 2.5f + 0.6f * std::sin(a), 0}));
  }
  auto* h = Clone<BlackHole_Bullet>("BlackHole", WeaponType::BlackHole, 40, 5, ShapeStyle::Circle, {0, 0, 0});
  h->OnLaunch({0, 0, 0}, {0, 2.5f, 0}, Field());
  EXPECT_TRUE(h->ShapeCollider()->enabled());
  EXPECT_FALSE(h->GetIsCompute());
  Run(0.45);
  EXPECT_EQ(under->hits, 0) << "nothing is harmed in flight";
  Run(0.3);
  ASSERT_TRUE(h->isEnd);
  Run(0.6);
  EXPECT_NEAR(h->colliderSize, h->end_ColliderSize, 0.1f);
  for (auto* b : ring) EXPECT_EQ(b->hits, 1);
  EXPECT_EQ(h->GetWeaponType(), WeaponType::BlackHole) << "blocks read it to spiral into the hole";
}

TEST_F(WeaponKindsTest, TheFireballBurnsOnlyAfterLanding) {
  TestBlock* under = Block({0.5f, 0.55f, 0});
  TestBlock* at = Block({1, 0, 0});
  auto* f = Clone<Flame_Bullet>("Fireball", WeaponType::Flame, 5, 4, ShapeStyle::Circle);
  f->OnLaunch({0, 0, 0}, {1, 0, 0}, Field());
  EXPECT_FALSE(f->ShapeCollider()->enabled());
  Run(0.2);
  EXPECT_EQ(under->hits, 0);
  Run(0.2);
  EXPECT_TRUE(f->isEnd);
  EXPECT_EQ(at->hits, 1);
}

TEST_F(WeaponKindsTest, SkyKindsFallOntoTheTarget) {
  const float H = GameConfig::ScreenHeight;
  auto* bomb = Clone<AirSupport_Bullet>("AirBomb", WeaponType::AirSupport, 30, 12, ShapeStyle::Circle);
  bomb->OnLaunch({0, -2.6f, 0}, {1, 2, 0}, Field(), 0);
  EXPECT_EQ(bomb->transform().position(), (Vec3{1, H + 1, 0}));
  EXPECT_EQ(bomb->endPos, (Vec3{1, 2.5f, 0}));
  EXPECT_EQ(bomb->transform().localScale().x, 0.f);
  ASSERT_TRUE(bomb->planeAnim_Obj);
  eng::Ref<GameObject> plane = bomb->planeAnim_Obj.get();
  Run(0.3);
  EXPECT_EQ(bomb->transform().position(), (Vec3{1, H + 1, 0})) << "it waits for its delay";
  game->OnShow_Gunsight_True({1, 2, 0});
  double t0 = eng::Time::time();
  while (!bomb->isEnd && eng::Time::time() - t0 < 3) Frames(1);
  ASSERT_TRUE(bomb->isEnd);
  EXPECT_EQ(bomb->transform().position(), (Vec3{1, 2.5f, 0}));
  EXPECT_NEAR(bomb->scale, 1, 0.05f) << "full size as it lands";
  EXPECT_FALSE(game->gunsight_Obj->activeSelf());
  Frames(1);
  EXPECT_FALSE(plane) << "the plane goes when its bomb lands";
  Run(0.2);
  EXPECT_GE(bomb->colliderSize, 1.f);

  auto* rock = Clone<Aerolite_Bullet>("Meteor", WeaponType::Aerolite, 12, 10, ShapeStyle::Circle);
  rock->OnLaunch({0, -2.6f, 0}, {1, 2, 0}, Field(), 0);
  EXPECT_EQ(rock->transform().position(), (Vec3{1, H + 1, 0}));
  Run(1.0);
  ASSERT_TRUE(rock->isEnd);
  EXPECT_EQ(rock->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(rock->colliderSize, 0.f) << "the meteor's collider does not grow";

  // With scatter, every bomb starts and lands within it.
  for (int i = 0; i < 10; ++i) {
    auto* s = Clone<AirSupport_Bullet>("AirBomb", WeaponType::AirSupport, 30, 12, ShapeStyle::Circle);
    s->OnLaunch({}, {0, 1, 0}, Field(), 0.9f);
    EXPECT_LE(std::fabs(s->startPos.x), 0.9f + 1e-5);
    EXPECT_EQ(s->startPos.x, s->endPos.x) << "straight down";
    EXPECT_LE(std::fabs(s->endPos.y - 1.5f), 0.9f + 1e-5);
  }
}

TEST_F(WeaponKindsTest, TheNuclearBombRisesFallsAndShakesTheScreen) {
  GameObject* cfg = GameObject::Create("ZK_Config");
  cfg->AddComponent<GameConfig>();
  GameConfig::ScreenWidth = 4.5f;
  GameConfig::ScreenHeight = 8.f;
  GameObject* cam = GameObject::Create("Camera");
  cam->AddComponent<eng::Camera>();
  auto* shaker = cam->AddComponent<ShakeCamera>();
  const float H = GameConfig::ScreenHeight;
  auto* n = Clone<NBomb_Bullet>("Nuke", WeaponType::NBomb, 120, 4, ShapeStyle::Circle, {0, -3.2f, 0}, 25);
  n->OnLaunch({0, -3.2f, 0}, Field());
  EXPECT_TRUE(game->gunsight_Obj->activeSelf());
  EXPECT_EQ(game->gunsight_Obj->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(n->m_SpriteRenderer_Obj->transform().localEulerAngles().z, 180, 1e-4);
  Run(1.0);
  EXPECT_NEAR(n->moveSpeed, 6, 0.05) << "2 units/s faster every second";
  EXPECT_NEAR(n->transform().position().y, -3.2f + 4 + 1, 0.1);
  EXPECT_NEAR(n->transform().position().x, 0, 1e-4);
  double t0 = eng::Time::time(), top = -1;
  while (n->moveState == 0 && eng::Time::time() - t0 < 5) Frames(1);
  ASSERT_EQ(n->moveState, 1);
  EXPECT_EQ(n->transform().position(), (Vec3{0, H + 1, 0}));
  EXPECT_NEAR(n->moveSpeed, 4, 1e-4) << "falls from its launch speed again";
  EXPECT_NEAR(n->m_SpriteRenderer_Obj->transform().localEulerAngles().z, 0, 1e-4);
  (void)top;
  Haptics().played.clear();
  while (!n->isEnd && eng::Time::time() - t0 < 10) Frames(1);
  ASSERT_TRUE(n->isEnd);
  EXPECT_EQ(n->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(game->gunsight_Obj->activeSelf());
  EXPECT_TRUE(shaker->isshakeCamera);
  EXPECT_NEAR(shaker->shakeTime, 1.0f, 1e-5) << "shareNum 2: one second";
  const double endAt = eng::Time::time();
  int vibrations = 0;
  std::vector<double> at;
  while (eng::Time::time() - endAt < 1.2) {
    Frames(1);
    int defaults = 0;
    for (ShakeKind k : Haptics().played) defaults += k == ShakeKind::Default;
    while (vibrations < defaults) {
      at.push_back(eng::Time::time() - endAt);
      ++vibrations;
    }
  }
  // Two vibrations of the bomb half a second apart (the blast's own one comes with its effect).
  EXPECT_EQ(vibrations, 3);
  std::string times;
  for (double t : at) times += std::to_string(t) + " ";
  ASSERT_EQ(at.size(), 3u) << times;
  EXPECT_NEAR(at[0], 0, 1.5 / 60) << "the first pulse as the bomb ends: " << times;
  EXPECT_NEAR(at[2] - at[1], 0.5, 1.5 / 60) << "the burst's pulses half a second apart: " << times;
  EXPECT_LT(at[1] - at[0], 1.5 / 60) << "the blast's own pulse and the burst's first come together: " << times;
  EXPECT_EQ(weapon_view::GetViewport(cam), (eng::Rect{0, 0, 1, 1}));
  EXPECT_FALSE(shaker->isshakeCamera);
  EXPECT_GE(n->colliderSize, n->end_ColliderSize);
}

TEST_F(WeaponKindsTest, TheIncendiaryBottleHidesItsFlameAndGoesAtOnce) {
  GameObject* o = GameObject::Create("Bottle");
  o->SetActive(false);
  o->AddComponent<eng::Rigidbody2D>();
  GameObject* flame = GameObject::Create("Flame", o);
  auto* m = o->AddComponent<MolotovCocktail_Bullet>();
  m->m_Flame_Obj = flame;
  o->SetActive(true);
  EXPECT_FALSE(flame->activeSelf());
  m->Init(WeaponType::Firearm, 3, 10, ShapeStyle::Circle, false);
  m->OnLaunch({0, 0, 0}, Field());
  m->OnDestroyBullet();
  Frames(1);
  EXPECT_EQ(Bullets(), 0);
}

}  // namespace
}  // namespace wtest
