#pragma once
// Shared by the physics files only: Box2D's headers, unit conversion and small helpers.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/physics/world.h"

namespace eng {

// A float's bits (the web build's standard library has no std::bit_cast).
inline uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
namespace physics_detail {

constexpr float k = kPhysicsScale;

inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline int LayerOf(const Collider2D* c) { return c->gameObject() ? c->gameObject()->layer() : 0; }

// The body frame of an object: its world position and z angle, without scale.
inline Affine2 BodyFrame(const Transform& t) {
  Vec3 p = t.position();
  return Affine2::TRS(p.xy(), t.eulerAngles().z, {1, 1});
}

inline b2Vec2 ToB2(Vec2 v) { return {v.x * k, v.y * k}; }

inline b2BodyType ToB2BodyType(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
  }
}

inline bool NearlyEqual(const Affine2& a, const Affine2& b) {
  auto eq = [](float x, float y) { return std::fabs(x - y) < 1e-5f; };
  return eq(a.a, b.a) && eq(a.b, b.b) && eq(a.c, b.c) && eq(a.d, b.d) && eq(a.tx, b.tx) && eq(a.ty, b.ty);
}

inline uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(y);
}

inline bool IsMovingTrigger(const Collider2D* c, const b2Fixture* f) {
  return c->isTrigger() && f->GetBody()->GetType() != b2_staticBody;
}

}  // namespace physics_detail

// The bodies the world moves itself (own_body.cpp): Box2D's handling of a body alone on its island,
// on the state the body keeps (Rigidbody2D::Motion), in Box2D's units.
struct OwnBody {
  static b2Transform Pose(const Rigidbody2D& r) {
    b2Transform xf;
    xf.p.Set(r.motion_.px, r.motion_.py);
    xf.q.s = r.motion_.qs;
    xf.q.c = r.motion_.qc;
    return xf;
  }
  static b2Vec2 Position(const Rigidbody2D& r) { return {r.motion_.px, r.motion_.py}; }
  static float Angle(const Rigidbody2D& r) { return r.motion_.a; }
  static b2Vec2 Velocity(const Rigidbody2D& r) { return {r.motion_.vx, r.motion_.vy}; }
  static float AngularVelocity(const Rigidbody2D& r) { return r.motion_.w; }
  static bool Awake(const Rigidbody2D& r) { return r.motion_.awake; }
  static void Start(Rigidbody2D& r, b2Vec2 position, float angle, b2Vec2 velocity, float angularVelocity);
  static void ResetMass(Rigidbody2D& r);
  static void ApplyMass(Rigidbody2D& r);
  static void SetTransform(Rigidbody2D& r, b2Vec2 position, float angle);
  static void SetAwake(Rigidbody2D& r, bool awake);
  static void SetLinearVelocity(Rigidbody2D& r, b2Vec2 v);
  static void SetAngularVelocity(Rigidbody2D& r, float w);
  static void ApplyForce(Rigidbody2D& r, b2Vec2 force);
  static void ApplyImpulse(Rigidbody2D& r, b2Vec2 impulse);
  static void ApplyTorque(Rigidbody2D& r, float torque);
  static void ChangedType(Rigidbody2D& r);
  // One step of `h` seconds under `gravity`, as Box2D's island solver takes a lone body through it,
  // and the step's force and torque cleared, as Box2D clears every body's after its step.
  static void Step(Rigidbody2D& r, float h, b2Vec2 gravity);
};

namespace physics_detail {
// Where a body stands, in Box2D's units, whoever moves it.
inline b2Transform Pose(const Rigidbody2D& r) { return r.body() ? r.body()->GetTransform() : OwnBody::Pose(r); }
inline float AngleOf(const Rigidbody2D& r) { return r.body() ? r.body()->GetAngle() : OwnBody::Angle(r); }
inline b2Vec2 PositionOf(const Rigidbody2D& r) { return r.body() ? r.body()->GetPosition() : OwnBody::Position(r); }
// Box2D's angle of a turn (its atan2), remembered for the last turn asked about.
inline float AngleOfTurn(AngleMemo& m, const b2Rot& q) {
  const uint32_t s = FloatBits(q.s), c = FloatBits(q.c);
  if (!m.set || m.s != s || m.c != c) m = {s, c, q.GetAngle(), true};
  return m.angle;
}

// The turn Box2D makes of an angle (b2Rot::Set), and that turn's own angle, remembered likewise.
inline const TurnMemo& TurnOfAngle(TurnMemo& m, float angle) {
  const uint32_t a = FloatBits(angle);
  if (!m.set || m.angle != a) {
    b2Rot q(angle);
    m = {a, q.s, q.c, q.GetAngle(), true};
  }
  return m;
}

inline b2Vec2 VelocityOf(const Rigidbody2D& r) {
  return r.body() ? r.body()->GetLinearVelocity() : OwnBody::Velocity(r);
}
}  // namespace physics_detail

// Box2D's contact reports, turned into pair counts and queued events (contacts.cpp).
struct PhysicsWorld::Listener : b2ContactListener {
  PhysicsWorld* w;
  explicit Listener(PhysicsWorld* world) : w(world) {}
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
};

// Which fixture pairs Box2D considers: layers, and moving triggers left to the sweep (contacts.cpp).
struct PhysicsWorld::Filter : b2ContactFilter {
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
};

}  // namespace eng
