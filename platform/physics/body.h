#pragma once
// Rigid bodies: the body that carries its object (and the colliders on it and below it). A body with
// a solid collider, or a static one, is a Box2D body; a moving body that carries no Box2D shape (its
// colliders are moving triggers, which the world's sweep finds, or it has none: a shot that passes
// through blocks, debris, a pickup) is moved by the world itself, the way Box2D moves a body alone on
// its island, so that Box2D neither stores nor solves it.
#include <cstdint>
#include <vector>

#include "platform/scene/scene.h"

class b2Body;
struct b2BodyDef;
struct b2Vec2;

namespace eng {

constexpr float kPhysicsScale = 2.f;

class Collider2D;
class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };
enum class ForceMode { Force, Impulse };

// The state of a body the world moves itself, in Box2D's units, as a Box2D body would hold it: its
// pose, its centre of mass and angle, its velocities, the force and torque of the coming step, its
// mass and how long it has been still.
struct BodyMotion {
  float px = 0, py = 0, qs = 0, qc = 1;  // the pose: position, and the angle's sine and cosine
  float cx = 0, cy = 0, a = 0;           // the centre of mass and the angle
  float vx = 0, vy = 0, w = 0;
  float fx = 0, fy = 0, torque = 0;
  float mass = 0, invMass = 0, invI = 0;
  float sleepTime = 0;
  bool awake = true;
};

// Box2D's angle of a turn (its sine and cosine), and the turn Box2D makes of an angle with that
// turn's own angle, each kept for the value it was worked out from: the sweep asks for them every
// step, and a body that does not turn works them out once.
struct AngleMemo {
  uint32_t s = 0, c = 0;  // the turn's sine and cosine, as bits
  float angle = 0;
  bool set = false;
};
struct TurnMemo {
  uint32_t angle = 0;  // as bits
  float s = 0, c = 1, back = 0;
  bool set = false;
};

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

  // The Box2D body, when the body is one (null while the world moves it itself, and while it is off).
  b2Body* body() const { return body_; }
  // In the world: a Box2D body, or one the world moves itself.
  bool simulated() const { return body_ || own_; }
  // Moved by the world itself rather than by Box2D.
  bool ownMotion() const { return own_; }

  void OnEnable() override;
  void OnDisable() override;
  Rigidbody2D* AsRigidbody2D() override { return this; }

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend struct OwnBody;
  void ApplyMass();
  void MarkCollidersBelow(GameObject* o);
  // Whether a collider that would move with this body is solid: such a body goes into Box2D.
  bool CarriesSolid(const GameObject* o) const;
  void CreateBox2DBody();
  // The Box2D body this one is, where it stands and as it moves.
  b2BodyDef Box2DDef(b2Vec2 at, float angle, b2Vec2 velocity, float angularVelocity) const;
  // What each step reads of a moving body comes first, in the order the step reads it (its motion,
  // where its sweep starts, the object it carries): a thousand shots' bodies stay in fewer cache lines.
  // What is read when the body is set up, moved by code or listed comes after.
  BodyType type_ = BodyType::Dynamic;
  bool own_ = false;  // a body the world moves itself; `motion_` is its state (own_body.cpp steps it)
  bool fixedRotation_ = false, continuous_ = false;
  bool moving_ = false, moveApplied_ = false;
  bool moveRotating_ = false;
  bool hasPrev_ = false;
  bool jumped_ = false;  // placed by code since the last sync
  float gravityScale_ = 1, linearDamping_ = 0, angularDamping_ = 0.05f;
  b2Body* body_ = nullptr;
  BodyMotion motion_;
  // Pose after the previous step, where the trigger sweeps start.
  float prevX_ = 0, prevY_ = 0, prevAngle_ = 0;
  // Box2D's angle of its pose's turn, and the turn made again from the previous pose's angle.
  AngleMemo poseAngle_;
  TurnMemo prevTurn_;
  // The body angle last matched with the object's, and the object's placement version then.
  float matchedAngle_ = 0;
  uint32_t angleVersion_ = 0;
  uint32_t syncedVersion_ = 0;
  // The only collider built on it, when there is one (a shot's): the step reads it here rather than
  // in the list of them all, which follows with what is read less often.
  Collider2D* soleAttached_ = nullptr;
  // The world's step count when a move was asked for (it applies to the next step only), and when
  // a static body's pose after a step was last kept in prev*.
  uint64_t moveStep_ = 0, prevStep_ = ~uint64_t{0};
  std::vector<Collider2D*> attached_;  // colliders built on this body
  void NoteAttached() { soleAttached_ = attached_.size() == 1 ? attached_[0] : nullptr; }
  float mass_ = 1;
  // Velocity asked for before the body exists.
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  PhysicsWorld* world_ = nullptr;
  Vec2 moveTarget_{};
  float moveAngle_ = 0;
  Vec2 velocityBeforeMove_{};
  int32_t bodyIndex_ = -1;   // slot in the world's body list
  int32_t syncSlot_ = -1;    // slot in the world's list of bodies to look at in the next Sync
  int32_t moverIndex_ = -1;  // slot in the world's list of moving bodies
  // When the body was made (switched on), in the world's count of bodies made: where it stands in
  // the list of bodies (PhysicsWorld::Bodies), whether Box2D or the world moves it.
  uint64_t madeAt_ = 0;
};

}  // namespace eng
