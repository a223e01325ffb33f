// The projectile base: the attack budget, Init, the collider switches by shape and the screen bounds.
#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

// Counts the end steps and spend hooks it receives.
class CountingBullet : public Bullet {
  ENG_COMPONENT(CountingBullet)
 public:
  // Public so the tests can read them; both start at zero for each new shot.
  int ends = 0, subs = 0;
  // The base version is not called, so an ended shot stays usable here and a repeated end shows up
  // as a higher count.
  void OnDestroyBullet() override { ++ends; }
  void OnSubAttack() override { ++subs; }
};

class WeaponBulletTest : public WeaponTest {
 protected:
  // Body and collider are added before Init, which sets up both. No collider object is named, so
  // Init falls back to the shot's own object.
  CountingBullet* Shot(int attack) {
    GameObject* o = GameObject::Create("Shot", game->m_Buttle_Tra.get());
    o->AddComponent<eng::Rigidbody2D>();
    o->AddComponent<eng::CircleCollider2D>()->SetRadius(0.1f);
    auto* b = o->AddComponent<CountingBullet>();
    b->Init(WeaponType::Firearm, attack, 10, ShapeStyle::Circle, false);
    return b;
  }
};

TEST_F(WeaponBulletTest, SubAttackSpendsTheBudgetAndEndsAtZero) {
  struct Case {
    int attack, num, left;
    bool ends, hook;
  };
  // Spending more than is left stops at zero: 5 - 7 gives 0, not -2. A budget already at zero
  // neither ends nor calls the hook again, while a spend of 0 from a live budget still calls the
  // hook.
  const Case cases[] = {
      {5, 5, 0, true, true},   {5, 3, 2, false, true}, {5, 7, 0, true, true},
      {0, 3, 0, false, false}, {1, 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attack << " - " << c.num);
    CountingBullet* b = Shot(c.attack);
    b->SubAttack(c.num);
    EXPECT_EQ(b->attack, c.left);
    EXPECT_EQ(b->ends, c.ends ? 1 : 0);
    EXPECT_EQ(b->subs, c.hook ? 1 : 0);
  }
  // 10 against blocks of 4: deals 10, 6, 2; ends on the third, once.
  CountingBullet* b = Shot(10);
  std::vector<int> dealt;
  for (int i = 0; i < 4; ++i) {
    // Read before spending, so the list holds what each block would receive; the fourth entry is
    // the empty budget.
    dealt.push_back(b->GetAttack());
    b->SubAttack(4);
  }
  EXPECT_EQ(dealt, (std::vector<int>{10, 6, 2, 0}));
  // The fourth spend starts from zero and must not end the shot again.
  EXPECT_EQ(b->ends, 1);
}

TEST_F(WeaponBulletTest, NoDamageAndNoSpendingWhileNotCounting) {
  CountingBullet* b = Shot(50);
  b->SetIsCompute(false);
  // GetAttack reports zero while the stored budget stays whole, so switching counting back on
  // restores the full 50.
  EXPECT_EQ(b->GetAttack(), 0);
  EXPECT_EQ(b->attack, 50);
  TestBlock* block = Block({0, 0, 0});
  // OnHit is called directly, so no physics step or overlap is needed for the hit.
  block->OnHit(b->gameObject());
  EXPECT_EQ(block->hits, 0);
  EXPECT_EQ(b->attack, 50);
  b->SetIsCompute(true);
  block->OnHit(b->gameObject());
  // The same contact now costs one point of the budget, 50 to 49.
  EXPECT_EQ(b->attack, 49);
}

TEST_F(WeaponBulletTest, AnEndBehaviourWithADelayTakesTheEndRequest) {
  CountingBullet* b = Shot(3);
  auto* d = b->gameObject()->AddComponent<DestroyBullet>();
  d->destroyType = DestroyType::Time;
  d->delayTime = 1;
  // The spend empties the budget of 3, which would end a plain shot at once. Here the request only
  // starts the countdown, and no frame runs to finish it.
  b->SubAttack(5);
  EXPECT_EQ(b->ends, 0) << "the delay runs first";
  EXPECT_TRUE(d->isStartDelay);
}

TEST_F(WeaponBulletTest, TheScreenBoundsLieOneUnitOutsideTheScreen) {
  const float W = GameConfig::ScreenWidth, H = GameConfig::ScreenHeight;
  struct Case {
    Vec3 at;
    bool out;
  };
  // Each limit is probed 0.1 either side, leaving the exact border untested. The last case is 0.9
  // beyond on both axes and still inside, so the axes are judged separately and not by distance
  // from the corner.
  const Case cases[] = {
      {{W + 0.9f, 0, 0}, false},    {{W + 1.1f, 0, 0}, true},    {{-(W + 0.9f), 0, 0}, false},
      {{-(W + 1.1f), 0, 0}, true},  {{0, H + 0.9f, 0}, false},   {{0, H + 1.1f, 0}, true},
      {{0, -(H + 0.9f), 0}, false}, {{0, -(H + 1.1f), 0}, true}, {{W + 0.9f, H + 0.9f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    CountingBullet* b = Shot(1);
    b->transform().SetPosition(c.at);
    b->DestroyIfOffScreen();
    EXPECT_EQ(b->ends, c.out ? 1 : 0);
    b->DestroyIfOffScreen();
    EXPECT_EQ(b->ends, c.out ? 2 : 0) << "checked again for as long as it stays out";
  }
  // The end step comes at once, whatever delay the end behaviour has.
  CountingBullet* b = Shot(1);
  auto* d = b->gameObject()->AddComponent<DestroyBullet>();
  d->destroyType = DestroyType::Time;
  d->delayTime = 5;
  // No frame runs after the move, so the single end counted below cannot come from the 5 second
  // delay running out.
  b->transform().SetPosition({W + 2, 0, 0});
  b->DestroyIfOffScreen();
  EXPECT_EQ(b->ends, 1);
}

TEST_F(WeaponBulletTest, InitTagsTheShotAndItsChildrenAndMakesATrigger) {
  GameObject* o = GameObject::Create("Shot");
  auto* rb = o->AddComponent<eng::Rigidbody2D>();
  GameObject* child = GameObject::Create("Collider", o);
  auto* circle = child->AddComponent<eng::CircleCollider2D>();
  GameObject* grandchild = GameObject::Create("Deep", child);
  auto* b = o->AddComponent<CountingBullet>();
  b->m_Collider_Obj = child;
  // Switched off first, so that finding it on afterwards proves Init resets it.
  b->SetIsCompute(false);
  b->Init(WeaponType::Hammer, 9, 3.5f, ShapeStyle::Circle, false);
  EXPECT_EQ(b->m_Collider_Obj.get(), child) << "the template's collider object is kept";
  EXPECT_EQ(b->GetWeaponType(), WeaponType::Hammer);
  EXPECT_EQ(b->attack, 9);
  EXPECT_FLOAT_EQ(b->GetSpeed(), 3.5f);
  EXPECT_TRUE(b->GetIsCompute());
  EXPECT_TRUE(b->GetIsTrigger());
  EXPECT_TRUE(circle->isTrigger());
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
  const int layer = eng::Layers::NameToLayer(StaticData::Bullet);
  for (GameObject* t : {o, child}) {
    EXPECT_EQ(t->tag(), StaticData::Bullet);
    EXPECT_EQ(t->layer(), layer);
  }
  EXPECT_NE(grandchild->tag(), StaticData::Bullet) << "grandchildren are not touched";
  // Init leaves the body without gravity; simulating gives it full gravity again.
  b->SetIsSimulated(true);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 1);

  CountingBullet* own = Shot(1);
  EXPECT_EQ(own->m_Collider_Obj.get(), own->gameObject()) << "empty: the projectile's own object";
}

TEST_F(WeaponBulletTest, TheSwitchesActOnTheColliderOfTheCurrentShape) {
  GameObject* o = GameObject::Create("Shot");
  o->AddComponent<eng::Rigidbody2D>();
  // All three colliders share one child object, so only the current shape can decide which of them
  // a switch reaches.
  GameObject* child = GameObject::Create("Collider", o);
  auto* box = child->AddComponent<eng::BoxCollider2D>();
  auto* circle = child->AddComponent<eng::CircleCollider2D>();
  auto* poly = child->AddComponent<eng::PolygonCollider2D>();
  auto* b = o->AddComponent<CountingBullet>();
  b->m_Collider_Obj = child;
  b->Init(WeaponType::Firearm, 1, 1, ShapeStyle::Box, false);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_FALSE(circle->isTrigger());

  b->SetShapeStyle(ShapeStyle::Circle);
  // Only the circle goes off; the box used by Init stays enabled after the shape has changed.
  b->SetIsEnabled(false);
  EXPECT_FALSE(circle->enabled());
  EXPECT_TRUE(box->enabled());
  b->SetRange(0.7f);
  EXPECT_FLOAT_EQ(circle->radius(), 0.7f);
  b->SetShapeStyle(ShapeStyle::Box);
  // For a box the range is the full side, giving 0.4 by 0.4, whereas for a circle it is the
  // radius.
  b->SetRange(0.4f);
  EXPECT_EQ(box->size(), (eng::Vec2{0.4f, 0.4f}));
  b->SetShapeStyle(ShapeStyle::Polygon);
  // Taken by value before the call, to compare the outline with afterwards.
  const auto pts = poly->points();
  b->SetRange(3);
  EXPECT_EQ(poly->points(), pts) << "a polygon has no range";
  b->SetIsEnabled(false);
  EXPECT_FALSE(poly->enabled());

  b->SetShapeStyle(ShapeStyle::None);
  b->SetIsTrigger(false);
  EXPECT_FALSE(b->GetIsTrigger()) << "the flag is stored";
  EXPECT_TRUE(box->isTrigger()) << "no collider changes";
  b->SetIsEnabled(false);
  EXPECT_TRUE(box->enabled());

  // The size is applied as the scale of the separate collider object, so it works even with no
  // current shape.
  b->SetColliderSize(0.5f);
  EXPECT_EQ(child->transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  CountingBullet* own = Shot(1);
  own->gameObject()->transform().SetLocalScale(2.f);
  own->SetColliderSize(0.5f);
  EXPECT_EQ(own->transform().localScale(), (Vec3{2, 2, 2})) << "a collider on the projectile itself keeps its size";
}

}  // namespace
}  // namespace wtest
