// Bodies the physics world moves itself (a shot whose colliders are triggers, debris, a pickup) move
// to the same bits as the Box2D body the world used to make for them: each case drives a body of the
// world and, beside it, a Box2D body set up and driven the way the world did it (created with the
// body's settings and the world's mass rule, placed with SetTransform, pushed with ApplyForceToCenter
// and so on), and compares them after every step.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

constexpr float kScale = kPhysicsScale;

b2Vec2 B2(Vec2 v) { return {v.x * kScale, v.y * kScale}; }

// The Box2D body the world made for a body without Box2D shapes, and the world's calls on it.
struct Reference {
  b2World world;
  b2Body* body = nullptr;
  explicit Reference(Vec2 gravity) : world(B2(gravity)) {}
  void Make(BodyType type, Vec2 at, float degrees, Vec2 v, float degPerSec, float gravityScale, float damping,
            bool fixedRotation, float mass) {
    b2BodyDef def;
    def.type = type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = B2(at);
    def.angle = degrees * kDeg2Rad;
    def.gravityScale = gravityScale;
    def.linearDamping = damping;
    def.angularDamping = 0.05f;
    def.fixedRotation = fixedRotation;
    def.linearVelocity = B2(v);
    def.angularVelocity = degPerSec * kDeg2Rad;
    body = world.CreateBody(&def);
    if (type != BodyType::Dynamic) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    md.center.SetZero();
    md.I = mass * 0.1f;
    md.mass = mass;
    body->SetMassData(&md);
  }
  // As the world placed a body that code had moved.
  void Place(Vec2 at, float degrees) {
    body->SetTransform(B2(at), degrees * kDeg2Rad);
    body->SetAwake(true);
  }
  void SetVelocity(Vec2 v) {
    body->SetLinearVelocity(B2(v));
    if (v.x != 0 || v.y != 0) body->SetAwake(true);
  }
  void Force(Vec2 f) { body->ApplyForceToCenter(B2(f), true); }
  void Impulse(Vec2 i) { body->ApplyLinearImpulseToCenter(B2(i), true); }
  void Torque(float t) { body->ApplyTorque(t * kScale * kScale, true); }
};

struct Case {
  const char* what;
  BodyType type = BodyType::Dynamic;
  Vec2 gravity{0, -9.81f};
  float gravityScale = 1, damping = 0, mass = 1;
  bool fixedRotation = false, triggerCollider = false;
  Vec2 at{0.3f, -1.1f}, velocity{};
  float degrees = 0, degPerSec = 0;
  int steps = 120;
  // What is done to the body before step `i`, to the world's body and to the reference alike.
  std::function<void(int i, Rigidbody2D& rb, Reference& ref)> before = nullptr;
};

void ExpectSameBits(const BodyState& s, const b2Body& b, const std::string& where) {
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  EXPECT_EQ(bits(s.x), bits(b.GetPosition().x)) << where;
  EXPECT_EQ(bits(s.y), bits(b.GetPosition().y)) << where;
  EXPECT_EQ(bits(s.angle), bits(b.GetAngle())) << where;
  EXPECT_EQ(bits(s.vx), bits(b.GetLinearVelocity().x)) << where;
  EXPECT_EQ(bits(s.vy), bits(b.GetLinearVelocity().y)) << where;
  EXPECT_EQ(bits(s.w), bits(b.GetAngularVelocity())) << where;
  EXPECT_EQ(s.awake, b.IsAwake()) << where;
}

TEST(OwnBodyTest, MovesToTheSameBitsAsTheBox2DBodyItReplaces) {
  const std::vector<Case> cases = {
      {.what = "falling, damped, with a trigger collider",
       .gravityScale = 1.5f,
       .damping = 0.3f,
       .triggerCollider = true,
       .velocity = {2, 5},
       .steps = 200},
      {.what = "a straight shot: one step's push, no gravity",
       .gravityScale = 0,
       .mass = 0.02f,
       .fixedRotation = true,
       .triggerCollider = true,
       .degrees = 30,
       .before =
           [](int i, Rigidbody2D& rb, Reference& ref) {
             if (i == 0) {
               rb.AddForce({-4.5f, 7.8f});
               ref.Force({-4.5f, 7.8f});
             }
           }},
      {.what = "pushed and turned every step, angular damping",
       .gravity = {0.4f, -3},
       .mass = 0.7f,
       .velocity = {-1, 0.5f},
       .degPerSec = 40,
       .before =
           [](int i, Rigidbody2D& rb, Reference& ref) {
             const Vec2 f{0.1f * float(i % 7) - 0.3f, 0.25f};
             rb.AddForce(f);
             ref.Force(f);
             rb.AddTorque(0.01f * float(i % 5));
             ref.Torque(0.01f * float(i % 5));
             if (i % 11 == 3) {
               rb.AddForce({0.02f, -0.05f}, ForceMode::Impulse);
               ref.Impulse({0.02f, -0.05f});
             }
           }},
      {.what = "faster than one step may carry it", .gravity = {0, 0}, .velocity = {80, -61}, .steps = 40},
      {.what = "turning faster than one step may turn it", .gravity = {0, 0}, .degPerSec = 9000, .steps = 40},
      {.what = "coming to rest, sleeping, woken by a new velocity",
       .gravity = {0, 0},
       .velocity = {0.001f, 0},
       .steps = 90,
       .before =
           [](int i, Rigidbody2D& rb, Reference& ref) {
             if (i == 60) {
               rb.SetVelocity({0.5f, 0.25f});
               ref.SetVelocity({0.5f, 0.25f});
             }
           }},
      {.what = "placed by code now and then, as lobbed shots are",
       .gravityScale = 0,
       .triggerCollider = true,
       .steps = 80,
       .before =
           [](int i, Rigidbody2D& rb, Reference& ref) {
             if (i % 3 == 0) {
               const Vec2 at{0.1f * float(i), 2 - 0.05f * float(i)};
               rb.transform().SetPosition({at.x, at.y, 0});
               rb.transform().SetEulerAngles({0, 0, 7.f * float(i)});
               ref.Place(at, rb.transform().eulerAngles().z);  // the angle the world reads, within a turn
             }
           }},
      {.what = "kinematic, with velocities", .type = BodyType::Kinematic, .velocity = {1.5f, -0.75f}, .degPerSec = 90},
      {.what = "fixed rotation: torque does not turn it",
       .fixedRotation = true,
       .degPerSec = 0,
       .before =
           [](int i, Rigidbody2D& rb, Reference& ref) {
             rb.AddTorque(0.5f);
             ref.Torque(0.5f);
           }},
  };
  for (const Case& c : cases) {
    Time::Reset();
    Scene scene;
    scene.physics().SetGravity(c.gravity);
    // Set up while inactive, as a template is, then switched on.
    GameObject* o = GameObject::Create("Body");
    o->SetActive(false);
    o->transform().SetPosition({c.at.x, c.at.y, 0});
    o->transform().SetEulerAngles({0, 0, c.degrees});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(c.type);
    rb->SetGravityScale(c.gravityScale);
    rb->SetLinearDamping(c.damping);
    rb->SetFixedRotation(c.fixedRotation);
    rb->SetMass(c.mass);
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(c.degPerSec);
    if (c.triggerCollider) {
      auto* col = o->AddComponent<CircleCollider2D>();
      col->SetRadius(0.1f);
      col->SetIsTrigger(true);
    }
    o->SetActive(true);
    ASSERT_TRUE(rb->ownMotion()) << c.what << ": a body without Box2D shapes is moved by the world";
    Reference ref(c.gravity);
    ref.Make(c.type, c.at, c.degrees, c.velocity, c.degPerSec, c.gravityScale, c.damping, c.fixedRotation, c.mass);
    std::vector<BodyState> states;
    for (int i = 0; i < c.steps; ++i) {
      if (c.before) c.before(i, *rb, ref);
      scene.physics().Step(Time::kFixedDeltaTime);
      ref.world.Step(Time::kFixedDeltaTime, 8, 3);
      scene.physics().Bodies(states);
      ASSERT_EQ(states.size(), 1u) << c.what;
      ExpectSameBits(states[0], *ref.body, std::string(c.what) + ", step " + std::to_string(i));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(OwnBodyTest, BodiesGoIntoBox2DOnlyWithASolidColliderOrWhenStatic) {
  // Which bodies Box2D holds: static ones and those with a solid collider on them or below them; a
  // trigger turned solid takes its body into Box2D, where it goes on from where it was.
  struct Row {
    const char* what;
    std::function<void(GameObject*)> build;
    bool box2d;
  };
  const std::vector<Row> rows = {
      {"no collider", [](GameObject*) {}, false},
      {"a trigger", [](GameObject* o) { o->AddComponent<CircleCollider2D>()->SetIsTrigger(true); }, false},
      {"a trigger on a child",
       [](GameObject* o) { GameObject::Create("Child", o)->AddComponent<CircleCollider2D>()->SetIsTrigger(true); },
       false},
      {"a solid collider", [](GameObject* o) { o->AddComponent<CircleCollider2D>(); }, true},
      {"a solid collider on a child",
       [](GameObject* o) { GameObject::Create("Child", o)->AddComponent<BoxCollider2D>(); }, true},
      {"static", [](GameObject* o) { o->GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Static); }, true},
  };
  for (const Row& r : rows) {
    Time::Reset();
    Scene scene;
    GameObject* o = GameObject::Create("Body");
    o->SetActive(false);
    o->AddComponent<Rigidbody2D>();
    r.build(o);
    o->SetActive(true);
    scene.physics().Step(Time::kFixedDeltaTime);
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->body() != nullptr, r.box2d) << r.what;
    EXPECT_EQ(rb->ownMotion(), !r.box2d) << r.what;
  }
  Time::Reset();
  Scene scene;
  scene.physics().SetGravity({0, 0});
  GameObject* o = GameObject::Create("Shot");
  auto* rb = o->AddComponent<Rigidbody2D>();
  auto* c = o->AddComponent<CircleCollider2D>();
  c->SetIsTrigger(true);
  rb->SetVelocity({3, 0});
  for (int i = 0; i < 10; ++i) scene.physics().Step(Time::kFixedDeltaTime);
  ASSERT_TRUE(rb->ownMotion());
  c->SetIsTrigger(false);
  scene.physics().Step(Time::kFixedDeltaTime);
  ASSERT_NE(rb->body(), nullptr);
  EXPECT_FALSE(rb->ownMotion());
  EXPECT_NEAR(o->transform().position().x, 3 * 0.02f * 11, 1e-5f) << "it carried on from where it was";
  EXPECT_NEAR(rb->velocity().x, 3, 1e-6f);
}

}  // namespace

namespace {

// The names of the bodies' objects in the order the world lists them.
std::vector<std::string> BodyNames(Scene& scene) {
  std::vector<BodyState> states;
  scene.physics().Bodies(states);
  std::vector<std::string> names;
  for (const BodyState& s : states) names.push_back(s.object ? s.object->name() : "?");
  return names;
}

TEST(OwnBodyTest, BodiesAreListedAsBox2DListsItsOwnTheLastMadeFirst) {
  // Box2D lists its bodies the last made first, and a body keeps its place until it is destroyed.
  // The world's list is that list had every body been Box2D's: a body the world moves itself stands
  // where its Box2D body would, and keeps its place when it goes into Box2D.
  Time::Reset();
  Scene scene;
  scene.physics().SetGravity({0, 0});
  auto shot = [](const char* name) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Rigidbody2D>()->SetVelocity({1, 0});
    o->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    return o;
  };
  // Switched off and on again: its body is destroyed and made anew.
  auto renew = [](GameObject* o) {
    o->SetActive(false);
    o->SetActive(true);
  };
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  GameObject* ball = nullptr;
  struct Row {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      {"a shot", [&] { first = shot("First"); }, {"First"}},
      {"a wall (a collider without a body: a static body of its own)",
       [] { GameObject::Create("Wall")->AddComponent<BoxCollider2D>(); },
       {"Wall", "First"}},
      {"a ball (a solid collider: Box2D's)",
       [&] {
         ball = GameObject::Create("Ball");
         ball->AddComponent<Rigidbody2D>();
         ball->AddComponent<CircleCollider2D>();
       },
       {"Ball", "Wall", "First"}},
      {"another shot", [&] { second = shot("Second"); }, {"Second", "Ball", "Wall", "First"}},
      {"the first shot turned solid: into Box2D, where it was",
       [&] { first->GetComponent<CircleCollider2D>()->SetIsTrigger(false); },
       {"Second", "Ball", "Wall", "First"}},
      {"the ball switched off and on: made anew", [&] { renew(ball); }, {"Ball", "Second", "Wall", "First"}},
      {"the second shot switched off and on: made anew, the world's again",
       [&] { renew(second); },
       {"Second", "Ball", "Wall", "First"}},
      {"the first shot switched off and on: made anew, in Box2D",
       [&] { renew(first); },
       {"First", "Second", "Ball", "Wall"}},
  };
  for (const Row& r : rows) {
    r.act();
    scene.physics().Step(Time::kFixedDeltaTime);
    EXPECT_EQ(BodyNames(scene), r.expected) << r.what;
  }
  EXPECT_NE(first->GetComponent<Rigidbody2D>()->body(), nullptr) << "the first shot is Box2D's";
  EXPECT_TRUE(second->GetComponent<Rigidbody2D>()->ownMotion()) << "the second is the world's";
}

}  // namespace
