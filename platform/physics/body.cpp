/*
 * Keeps a rigid body's settings and links them to whichever of two simulations moves it. OnEnable
 * picks one: body_ points to a Box2D body, or own_ marks a body the world steps itself from
 * motion_. The setters store their value and, where needed, pass it to the one in use. OnDisable
 * saves the velocities and ends either kind, so enabling again starts from the stored fields.
 * Changes that affect colliders mark them dirty rather than rebuild them here.
 */
#include "platform/physics/body.h"

#include "platform/physics/internal.h"
#include "platform/physics/world.h"

namespace eng {
using namespace physics_detail;

// Takes the live velocities through the getters, since the stored ones may be out of date while
// the body runs. The world link, list slots and attached colliders keep their defaults, so the
// copy is in no world until it is enabled.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      fixedRotation_(o.fixedRotation_),
      continuous_(o.continuous_),
      gravityScale_(o.gravityScale_),
      linearDamping_(o.linearDamping_),
      angularDamping_(o.angularDamping_),
      mass_(o.mass_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
  if (world_ && body_) world_->DestroyBox2DBody(body_);
  body_ = nullptr;
  own_ = false;
  if (world_) {
    world_->RemoveBody(this);
    world_->UpdateMover(this);
  }
}

void Rigidbody2D::OnEnable() {
  if (!gameObject()->scene()) return;
  PhysicsWorld& w = gameObject()->scene()->physics();
  world_ = &w;
  if (bodyIndex_ < 0) w.AddBody(this);
  Vec3 p = transform().position();
  const b2Vec2 at = ToB2(p.xy());
  const float angle = transform().eulerAngles().z * kDeg2Rad;
  // A static body, or one with a solid collider, goes into Box2D; the others the world moves itself.
  if (type_ == BodyType::Static || CarriesSolid(gameObject())) {
    body_ = w.CreateBox2DBody(Box2DDef(at, angle, ToB2(velocity_), angularVelocity_ * kDeg2Rad));
    madeAt_ = body_->GetUserData().pointer;
    ApplyMass();
  } else {
    own_ = true;
    madeAt_ = ++w.bodiesMade_;
    OwnBody::Start(*this, at, angle, ToB2(velocity_), angularVelocity_ * kDeg2Rad);
  }
  syncedVersion_ = transform().version();
  // With no pose from before, the first step must not sweep from an old place.
  hasPrev_ = false;
  w.UpdateMover(this);
  // Colliders here and below now move with this body. (A walk, not a list: a level build enables a
  // thousand bodies at once.)
  MarkCollidersBelow(gameObject());
}

b2BodyDef Rigidbody2D::Box2DDef(b2Vec2 at, float angle, b2Vec2 velocity, float angularVelocity) const {
  b2BodyDef def;
  def.type = ToB2BodyType(type_);
  def.position = at;
  def.angle = angle;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.fixedRotation = fixedRotation_;
  def.bullet = continuous_;
  def.linearVelocity = velocity;
  def.angularVelocity = angularVelocity;
  return def;
}

// Goes through the object and then its children, ending at the first collider that is not a
// trigger; destroyed components are passed over. With only triggers, or no colliders, it answers
// false and OnEnable leaves a body that is not static to the world.
bool Rigidbody2D::CarriesSolid(const GameObject* o) const {
  for (auto& comp : o->components()) {
    if (comp->destroyed()) continue;
    if (auto* c = comp->AsCollider2D(); c && !c->isTrigger()) return true;
    // Below another body, the colliders move with that one.
    if (auto* r = comp->AsRigidbody2D(); r && r != this && o != gameObject()) return false;
  }
  for (int i = 0; i < o->childCount(); ++i)
    if (CarriesSolid(o->GetChild(i))) return true;
  return false;
}

// A body the world moved itself goes into Box2D, where it carries on as it was (a collider on it
// turned solid, or it became static).
void Rigidbody2D::CreateBox2DBody() {
  if (!own_ || !world_) return;
  b2BodyDef def = Box2DDef(OwnBody::Position(*this), OwnBody::Angle(*this), OwnBody::Velocity(*this),
                           OwnBody::AngularVelocity(*this));
  def.awake = OwnBody::Awake(*this);
  const b2Vec2 force{motion_.fx, motion_.fy};
  const float torque = motion_.torque;
  own_ = false;
  body_ = world_->CreateBox2DBody(def, madeAt_);  // where it stood in the list of bodies
  ApplyMass();
  // Neither call wakes the body, so one that was asleep stays so.
  if (force.x != 0 || force.y != 0) body_->ApplyForceToCenter(force, false);
  if (torque != 0) body_->ApplyTorque(torque, false);
}

// Marks colliders that are not built yet and those attached to this body; one already built and
// attached to another body is left alone.
void Rigidbody2D::MarkCollidersBelow(GameObject* o) {
  for (auto& comp : o->components())
    if (auto* c = comp->AsCollider2D(); c && !c->destroyed())
      if (c->builtOn_ == nullptr || c->attachedRigidbody() == this) c->MarkDirty();
  for (int i = 0; i < o->childCount(); ++i) MarkCollidersBelow(o->GetChild(i));
}

void Rigidbody2D::OnDisable() {
  if (!world_ || !simulated()) return;
  // Read while the body still exists: once it is gone the getters return these fields, and
  // OnEnable starts the next body from them.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // Taken out of the list first (each collider's unbuild takes itself off it); the list keeps its room.
  std::vector<Collider2D*> attached;
  attached.swap(attached_);
  NoteAttached();
  for (Collider2D* c : attached) {
    world_->Unbuild(c, true);
    c->MarkDirty();
  }
  attached.clear();
  if (attached_.empty()) attached_.swap(attached);
  NoteAttached();
  // Box2D frees a body's fixtures with it, so the colliders had to be unbuilt first.
  if (body_) world_->DestroyBox2DBody(body_);
  body_ = nullptr;
  own_ = false;
  world_->RemoveBody(this);
  world_->UpdateMover(this);
}

void Rigidbody2D::ApplyMass() {
  if (own_) OwnBody::ApplyMass(*this);
  if (!body_ || type_ != BodyType::Dynamic) return;
  // Box2D works out mass and inertia from the fixtures, and the inertia is then scaled to the mass
  // asked for: fixtures of mass 2 and inertia 4 with a mass_ of 6 give 4 * 6 / 2 = 12.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0) {
    md.I *= mass_ / md.mass;
  } else {
    // Without mass from the fixtures there is nothing to scale, and dividing by md.mass would
    // fail, so the inertia is set to a tenth of mass_ about the body's origin.
    md.center.SetZero();
    md.I = mass_ * 0.1f;
  }
  md.mass = mass_;
  body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(BodyType t) {
  if (type_ == t) return;
  // A static body turning: its sweeps start where it stood after the last step, as every body's do.
  if (type_ == BodyType::Static && body_ && world_ && prevStep_ != world_->stepCount_) {
    const b2Transform& xf = body_->GetTransform();
    prevX_ = xf.p.x;
    prevY_ = xf.p.y;
    prevAngle_ = physics_detail::AngleOfTurn(poseAngle_, xf.q);
    hasPrev_ = true;
  }
  type_ = t;
  if (world_) world_->UpdateMover(this);
  if (own_) {
    if (t == BodyType::Static) {
      // type_ is already Static, so the new body is made static; control then goes on to the block
      // below, which marks the colliders.
      CreateBox2DBody();  // static bodies live in Box2D
    } else {
      OwnBody::ChangedType(*this);
      ApplyMass();
      for (Collider2D* c : attached_) c->MarkDirty();
      return;
    }
  }
  if (body_) {
    // Keeps the count of Box2D bodies that are not static by taking off the old type and adding
    // the new one: Dynamic to Static gives -1 + 0, Kinematic to Dynamic -1 + 1.
    world_->box2dMovers_ -= body_->GetType() != b2_staticBody;
    body_->SetType(ToB2BodyType(t));
    world_->box2dMovers_ += body_->GetType() != b2_staticBody;
    world_->box2dPending_ = world_->touchPending_ = true;
    ApplyMass();
    // Triggers move between Box2D and the sweep as the body starts or stops moving.
    for (Collider2D* c : attached_) c->MarkDirty();
  }
}
void Rigidbody2D::SetGravityScale(float g) {
  gravityScale_ = g;
  if (body_) {
    body_->SetGravityScale(g);
    // Box2D does not integrate a sleeping body, which would not feel the new gravity until
    // something woke it.
    body_->SetAwake(true);
  }
  if (own_ && type_ != BodyType::Static) OwnBody::SetAwake(*this, true);
}
void Rigidbody2D::SetMass(float m) {
  // Zero, negative and NaN all fail the test and become 1e-4, so the stored mass stays above zero.
  mass_ = m > 0 ? m : 1e-4f;
  ApplyMass();
}
void Rigidbody2D::SetFixedRotation(bool on) {
  if (own_ && on != fixedRotation_) {
    // A body the world moves loses its spin here, as Box2D's SetFixedRotation does for its own.
    motion_.w = 0;
    fixedRotation_ = on;
    OwnBody::ApplyMass(*this);
  }
  fixedRotation_ = on;
  if (body_) body_->SetFixedRotation(on);
}
void Rigidbody2D::SetLinearDamping(float d) {
  linearDamping_ = d;
  if (body_) body_->SetLinearDamping(d);
}
void Rigidbody2D::SetContinuous(bool on) {
  continuous_ = on;
  if (body_) body_->SetBullet(on);
}
Vec2 Rigidbody2D::velocity() const {
  if (!simulated()) return velocity_;
  b2Vec2 v = VelocityOf(*this);
  return {v.x / k, v.y / k};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) {
    body_->SetLinearVelocity(ToB2(v));
    if (v.x != 0 || v.y != 0) body_->SetAwake(true);
  } else if (own_ && type_ != BodyType::Static) {
    OwnBody::SetLinearVelocity(*this, ToB2(v));
  }
}
float Rigidbody2D::angularVelocity() const {
  if (body_) return body_->GetAngularVelocity() * kRad2Deg;
  return own_ ? OwnBody::AngularVelocity(*this) * kRad2Deg : angularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float d) {
  angularVelocity_ = d;
  if (body_) body_->SetAngularVelocity(d * kDeg2Rad);
  if (own_ && type_ != BodyType::Static) OwnBody::SetAngularVelocity(*this, d * kDeg2Rad);
}
void Rigidbody2D::AddForce(Vec2 f, ForceMode mode) {
  if (own_) {
    if (mode == ForceMode::Force)
      OwnBody::ApplyForce(*this, ToB2(f));
    else
      OwnBody::ApplyImpulse(*this, ToB2(f));
    return;
  }
  // Outside the simulation the force is lost, whereas SetVelocity would keep its value for later.
  if (!body_) return;
  if (mode == ForceMode::Force)
    body_->ApplyForceToCenter(ToB2(f), true);
  else
    body_->ApplyLinearImpulseToCenter(ToB2(f), true);
}
void Rigidbody2D::AddTorque(float t) {
  // Torque is force times distance and both scale with k, hence k twice.
  if (own_) OwnBody::ApplyTorque(*this, t * k * k);
  if (body_) body_->ApplyTorque(t * k * k, true);
}
void Rigidbody2D::MovePosition(Vec2 p) {
  moving_ = true;
  // Outside a world there is no step count to note, so the largest value is stored instead.
  moveStep_ = world_ ? world_->stepCount_ : ~uint64_t{0};
  moveTarget_ = p;
}
void Rigidbody2D::MoveRotation(float degrees) {
  moving_ = true;
  moveStep_ = world_ ? world_->stepCount_ : ~uint64_t{0};
  if (!moveRotating_) {
    if (!simulated()) return;
    b2Vec2 pos = PositionOf(*this);
    moveTarget_ = {pos.x / k, pos.y / k};
  }
  moveRotating_ = true;
  moveAngle_ = degrees;
}
bool Rigidbody2D::IsAwake() const { return body_ ? body_->IsAwake() : own_ && OwnBody::Awake(*this); }

}  // namespace eng
