#pragma once
// Rigid bodies: a Box2D body that carries its object (and the colliders on it and below it).
#include <cstdint>
#include <vector>

#include "platform/scene/scene.h"

class b2Body;

namespace eng {

constexpr float kPhysicsScale = 2.f;

class Collider2D;
class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
  ENG_COMPONENT(Rigidbody2D)

 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& o);
  ~Rigidbody2D() override;

  BodyType bodyType() const { return type_; }
  void SetBodyType(BodyType t);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float g);
  float mass() const { return mass_; }
  void SetMass(float m);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool on);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float d);
  // Continuous collision against dynamic bodies too (static ones always get it).
  void SetContinuous(bool on);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degPerSec);
  // Force: acts during the next physics step only. Impulse: changes the velocity at once.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void AddTorque(float torque);
  // Moves the body to `p` during the next step, sweeping the way (contacts on the way are found).
  void MovePosition(Vec2 p);
  void MoveRotation(float degrees);
  // The next step treats the body's change of place as a jump: its triggers do not sweep the way.
  void ResetSweep() { hasPrev_ = false; }
  bool IsAwake() const;

  b2Body* body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  Rigidbody2D* AsRigidbody2D() override { return this; }

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void ApplyMass();
  void MarkCollidersBelow(GameObject* o);
  BodyType type_ = BodyType::Dynamic;
  float gravityScale_ = 1, mass_ = 1, linearDamping_ = 0, angularDamping_ = 0.05f;
  bool fixedRotation_ = false, continuous_ = false;
  // Velocity asked for before the body exists.
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  uint32_t syncedVersion_ = 0;
  bool moving_ = false;
  Vec2 moveTarget_{};
  float moveAngle_ = 0;
  bool moveRotating_ = false;
  Vec2 velocityBeforeMove_{};
  // Pose after the previous step, where the trigger sweeps start.
  float prevX_ = 0, prevY_ = 0, prevAngle_ = 0;
  bool hasPrev_ = false;
  bool jumped_ = false;  // placed by code since the last sync
  // The body angle last matched with the object's, and the object's placement version then.
  float matchedAngle_ = 0;
  uint32_t angleVersion_ = 0;
  std::vector<Collider2D*> attached_;  // colliders built on this body
  int32_t bodyIndex_ = -1;             // slot in the world's body list
};

}  // namespace eng
