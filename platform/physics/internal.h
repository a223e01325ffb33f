#pragma once
// Shared by the physics files only: Box2D's headers, unit conversion and small helpers.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/physics/world.h"

namespace eng {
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
