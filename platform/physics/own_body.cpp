// Bodies the world moves itself (body.h): what Box2D would do to a body that is alone on its island,
// written out with Box2D's own vector types and in the same order of operations, so that a body moves
// to the same bits whichever of the two moves it (tests/platform/own_body_test.cpp holds the two side
// by side).
#include "platform/physics/internal.h"

namespace eng {
using namespace physics_detail;

namespace {

b2Vec2 Centre(const BodyMotion& m) { return {m.cx, m.cy}; }
b2Rot Rotation(const BodyMotion& m) {
  b2Rot q;
  q.s = m.qs;
  q.c = m.qc;
  return q;
}
b2Transform PoseOf(const BodyMotion& m) {
  b2Transform xf;
  xf.p.Set(m.px, m.py);
  xf.q = Rotation(m);
  return xf;
}
void SetCentre(BodyMotion& m, b2Vec2 c) {
  m.cx = c.x;
  m.cy = c.y;
}
void SetVelocity(BodyMotion& m, b2Vec2 v) {
  m.vx = v.x;
  m.vy = v.y;
}
// As Box2D moves a body's centre of mass: onto the body's origin here, the velocity carried along.
void CentreOnOrigin(BodyMotion& m) {
  const b2Vec2 old = Centre(m);
  const b2Vec2 c = b2Mul(PoseOf(m), b2Vec2_zero);
  SetCentre(m, c);
  b2Vec2 v{m.vx, m.vy};
  v += b2Cross(m.w, c - old);
  SetVelocity(m, v);
}

}  // namespace

void OwnBody::Start(Rigidbody2D& r, b2Vec2 position, float angle, b2Vec2 velocity, float angularVelocity) {
  // As Box2D makes a body: placed, its centre where it stands, no mass yet; then the engine's mass.
  BodyMotion& m = r.motion_;
  m = {};
  b2Rot q(angle);
  m.px = position.x;
  m.py = position.y;
  m.qs = q.s;
  m.qc = q.c;
  SetCentre(m, position);
  m.a = angle;
  SetVelocity(m, velocity);
  m.w = angularVelocity;
  m.awake = true;
  ApplyMass(r);
}

// Box2D's mass reset for a body without shapes: no mass, the centre of mass on the body's origin.
void OwnBody::ResetMass(Rigidbody2D& r) {
  BodyMotion& m = r.motion_;
  m.mass = m.invMass = m.invI = 0;
  if (r.type_ != BodyType::Dynamic) {
    m.cx = m.px;
    m.cy = m.py;
    return;
  }
  CentreOnOrigin(m);
}

// The engine's mass (Rigidbody2D::ApplyMass) on a body without shapes: the mass asked for, centred on
// the body, an inertia of a tenth of it unless the rotation is fixed. Dynamic bodies only.
void OwnBody::ApplyMass(Rigidbody2D& r) {
  if (r.type_ != BodyType::Dynamic) return;
  ResetMass(r);
  BodyMotion& m = r.motion_;
  const float inertia = r.mass_ * 0.1f;
  m.mass = r.mass_ > 0.0f ? r.mass_ : 1.0f;
  m.invMass = 1.0f / m.mass;
  if (inertia > 0.0f && !r.fixedRotation_) m.invI = 1.0f / inertia;
  CentreOnOrigin(m);
}

void OwnBody::SetTransform(Rigidbody2D& r, b2Vec2 position, float angle) {
  BodyMotion& m = r.motion_;
  b2Rot q(angle);
  m.qs = q.s;
  m.qc = q.c;
  m.px = position.x;
  m.py = position.y;
  SetCentre(m, b2Mul(PoseOf(m), b2Vec2_zero));
  m.a = angle;
}

void OwnBody::SetAwake(Rigidbody2D& r, bool awake) {
  BodyMotion& m = r.motion_;
  m.sleepTime = 0;
  m.awake = awake;
  if (!awake) {
    m.vx = m.vy = m.w = 0;
    m.fx = m.fy = m.torque = 0;
  }
}

void OwnBody::SetLinearVelocity(Rigidbody2D& r, b2Vec2 v) {
  if (b2Dot(v, v) > 0.0f) SetAwake(r, true);
  SetVelocity(r.motion_, v);
}

void OwnBody::SetAngularVelocity(Rigidbody2D& r, float w) {
  if (w * w > 0.0f) SetAwake(r, true);
  r.motion_.w = w;
}

void OwnBody::ApplyForce(Rigidbody2D& r, b2Vec2 force) {
  if (r.type_ != BodyType::Dynamic) return;
  if (!r.motion_.awake) SetAwake(r, true);
  r.motion_.fx += force.x;
  r.motion_.fy += force.y;
}

void OwnBody::ApplyImpulse(Rigidbody2D& r, b2Vec2 impulse) {
  if (r.type_ != BodyType::Dynamic) return;
  if (!r.motion_.awake) SetAwake(r, true);
  b2Vec2 v{r.motion_.vx, r.motion_.vy};
  v += r.motion_.invMass * impulse;
  SetVelocity(r.motion_, v);
}

void OwnBody::ApplyTorque(Rigidbody2D& r, float torque) {
  if (r.type_ != BodyType::Dynamic) return;
  if (!r.motion_.awake) SetAwake(r, true);
  r.motion_.torque += torque;
}

// Box2D's change of type for a body without shapes and contacts: the mass reset, awake, no force
// (the engine applies its mass after it).
void OwnBody::ChangedType(Rigidbody2D& r) {
  ResetMass(r);
  SetAwake(r, true);
  r.motion_.fx = r.motion_.fy = r.motion_.torque = 0;
}

void OwnBody::Step(Rigidbody2D& r, float h, b2Vec2 gravity) {
  BodyMotion& m = r.motion_;
  if (m.awake) {
    b2Vec2 c = Centre(m);
    float a = m.a;
    b2Vec2 v{m.vx, m.vy};
    float w = m.w;
    if (r.type_ == BodyType::Dynamic) {
      // The velocities: gravity and the force of this step, then damping.
      v += h * m.invMass * (r.gravityScale_ * m.mass * gravity + b2Vec2(m.fx, m.fy));
      w += h * m.invI * m.torque;
      v *= 1.0f / (1.0f + h * r.linearDamping_);
      w *= 1.0f / (1.0f + h * r.angularDamping_);
    }
    // Box2D's limits on one step's travel and turn.
    b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
      float ratio = b2_maxTranslation / translation.Length();
      v *= ratio;
    }
    float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) {
      float ratio = b2_maxRotation / b2Abs(rotation);
      w *= ratio;
    }
    c += h * v;
    a += h * w;
    SetCentre(m, c);
    // The turn of the new angle (the same angle gives the same turn).
    if (FloatBits(a) != FloatBits(m.a)) {
      b2Rot q(a);
      m.qs = q.s;
      m.qc = q.c;
    }
    m.a = a;
    SetVelocity(m, v);
    m.w = w;
    const b2Vec2 p = c - b2Mul(Rotation(m), b2Vec2_zero);
    m.px = p.x;
    m.py = p.y;
    // Sleep: still for long enough (a body alone on its island is its island's slowest).
    const float linTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
    const float angTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;
    if (m.w * m.w > angTolSqr || m.vx * m.vx + m.vy * m.vy > linTolSqr) {
      m.sleepTime = 0.0f;
    } else {
      m.sleepTime += h;
      if (m.sleepTime >= b2_timeToSleep) SetAwake(r, false);
    }
  }
  m.fx = m.fy = m.torque = 0;
}

}  // namespace eng
