#include "platform/physics/world.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"
#include "platform/physics/internal.h"

namespace eng {
using namespace physics_detail;

// Gravity is multiplied by k here just as positions are, so a fall covers the same distance in
// world units whatever the scale.
PhysicsWorld::PhysicsWorld(Scene* scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f * k))),
      listener_(std::make_unique<Listener>(this)),
      filter_(std::make_unique<Filter>()),
      triggerTree_(std::make_unique<b2DynamicTree>()) {
  movingTree_ = std::make_unique<b2DynamicTree>();
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  for (Rigidbody2D* r : bodies_) {
    r->body_ = nullptr;
    r->own_ = false;
    r->world_ = nullptr;
    r->moverIndex_ = -1;
  }
  // Colliders that outlive the world (switched off, so no longer in its list) forget it too.
  for (const LifeSlot& s : lifeSlots_)
    if (s.c) {
      s.c->world_ = nullptr;
      s.c->lifeSlot_ = -1;
    }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    for (b2Shape* sh : c->detached_) delete sh;
    c->detached_.clear();
    c->soleCircle_ = nullptr;
    c->proxies_.clear();
    c->ownStatic_ = nullptr;
    c->world_ = nullptr;
    c->registered_ = false;
  }
  world_->SetContactListener(nullptr);
}

void PhysicsWorld::AddBody(Rigidbody2D* r) {
  r->bodyIndex_ = static_cast<int32_t>(bodies_.size());
  bodies_.push_back(r);
  ++r->gameObject()->physicsParts_;
}

void PhysicsWorld::RemoveBody(Rigidbody2D* r) {
  int32_t i = r->bodyIndex_;
  if (i >= 0 && i < static_cast<int32_t>(bodies_.size()) && bodies_[i] == r) {
    bodies_[i] = bodies_.back();
    bodies_[i]->bodyIndex_ = i;
    bodies_.pop_back();
    --r->gameObject()->physicsParts_;
  }
  r->bodyIndex_ = -1;
  if (r->syncSlot_ >= 0) syncBodies_[r->syncSlot_] = nullptr;
  r->syncSlot_ = -1;
}

void PhysicsWorld::UpdateMover(Rigidbody2D* r) {
  const bool moves = r->bodyIndex_ >= 0 && r->simulated() && r->type_ != BodyType::Static;
  if (moves == (r->moverIndex_ >= 0)) return;
  if (moves) {
    r->moverIndex_ = static_cast<int32_t>(movers_.size());
    movers_.push_back(r);
  } else {
    const int32_t i = r->moverIndex_;
    movers_[i] = movers_.back();
    movers_[i]->moverIndex_ = i;
    movers_.pop_back();
    r->moverIndex_ = -1;
  }
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  c->worldIndex_ = static_cast<int32_t>(colliders_.size());
  colliders_.push_back(c);
  c->registered_ = true;
  ++c->gameObject()->physicsParts_;
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  int32_t i = c->worldIndex_;
  if (i >= 0 && i < static_cast<int32_t>(colliders_.size()) && colliders_[i] == c) {
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = i;
    colliders_.pop_back();
    --c->gameObject()->physicsParts_;
  }
  c->worldIndex_ = -1;
  c->registered_ = false;
  if (c->syncSlot_ >= 0) syncColliders_[c->syncSlot_] = nullptr;
  c->syncSlot_ = -1;
}

void PhysicsWorld::NoteCollider(Collider2D* c) {
  if (c->syncSlot_ != -1) return;  // noted already, or being carried by its body
  c->syncSlot_ = static_cast<int32_t>(syncColliders_.size());
  syncColliders_.push_back(c);
}

void PhysicsWorld::NoteBody(Rigidbody2D* r) {
  if (r->syncSlot_ >= 0) return;
  r->syncSlot_ = static_cast<int32_t>(syncBodies_.size());
  syncBodies_.push_back(r);
}

void PhysicsWorld::NotePlaced(GameObject* o) {
  for (auto& comp : o->components_) {
    if (Collider2D* c = comp->AsCollider2D()) {
      if (c->world_ && c->registered_) c->world_->NoteCollider(c);
    } else if (Rigidbody2D* r = comp->AsRigidbody2D()) {
      if (r->world_ && r->bodyIndex_ >= 0) r->world_->NoteBody(r);
    }
  }
}

void PhysicsWorld::NewLifeSlot(Collider2D* c) {
  if (!lifeFree_.empty()) {
    c->lifeSlot_ = static_cast<int32_t>(lifeFree_.back());
    lifeFree_.pop_back();
    lifeSlots_[c->lifeSlot_].c = c;
    lifeSlots_[c->lifeSlot_].touchedBy = 0;
  } else {
    c->lifeSlot_ = static_cast<int32_t>(lifeSlots_.size());
    lifeSlots_.push_back({c, 0, 0});
  }
}

void PhysicsWorld::ReleaseLifeSlot(Collider2D* c) {
  if (c->lifeSlot_ < 0) return;
  LifeSlot& s = lifeSlots_[c->lifeSlot_];
  s.c = nullptr;
  ++s.gen;  // every handle to it now reads as empty
  ++gone_;
  lifeFree_.push_back(static_cast<uint32_t>(c->lifeSlot_));
  c->lifeSlot_ = -1;
}

void PhysicsWorld::SetGravity(Vec2 g) {
  gravity_ = g;
  world_->SetGravity(ToB2(g));
}

PhysicsStats PhysicsWorld::Stats() const {
  PhysicsStats s;
  s.bodies = world_->GetBodyCount();
  s.contacts = world_->GetContactCount();
  s.sweptTriggers = sweptTriggers_;
  s.sweepCandidates = sweepCandidates_;
  s.stepMicros = stepMicros_;
  s.sweepMicros = sweepMicros_;
  return s;
}

void PhysicsWorld::Bodies(std::vector<BodyState>& out) const {
  out.clear();
  std::vector<std::pair<uint64_t, size_t>> made;  // when each was made, and where it is in `out`
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b == nudge_) continue;
    made.emplace_back(const_cast<b2Body*>(b)->GetUserData().pointer, out.size());
    BodyState s;
    s.type = static_cast<int>(b->GetType());
    s.awake = b->IsAwake();
    s.x = b->GetPosition().x;
    s.y = b->GetPosition().y;
    s.angle = b->GetAngle();
    s.vx = b->GetLinearVelocity().x;
    s.vy = b->GetLinearVelocity().y;
    s.w = b->GetAngularVelocity();
    if (const b2Fixture* f = b->GetFixtureList())
      if (const Collider2D* c = ColliderOf(f)) s.object = c->gameObject();
    out.push_back(s);
  }
  for (const Rigidbody2D* r : bodies_) {
    if (!r->own_) continue;
    made.emplace_back(r->madeAt_, out.size());
    BodyState s;
    s.type = static_cast<int>(ToB2BodyType(r->type_));
    s.awake = OwnBody::Awake(*r);
    s.x = OwnBody::Position(*r).x;
    s.y = OwnBody::Position(*r).y;
    s.angle = OwnBody::Angle(*r);
    s.vx = OwnBody::Velocity(*r).x;
    s.vy = OwnBody::Velocity(*r).y;
    s.w = OwnBody::AngularVelocity(*r);
    s.object = r->gameObject();
    s.ownMotion = true;
    out.push_back(s);
  }
  std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<BodyState> ordered;
  ordered.reserve(out.size());
  for (const auto& m : made) ordered.push_back(out[m.second]);
  out.swap(ordered);
}

// ---------------------------------------------------------------------------------------------
// Building colliders

void PhysicsWorld::Build(Collider2D* c) {
  c->dirty_ = false;
  c->reshape_ = false;
  if (!c->isActiveAndEnabled()) return;
  GameObject* obj = c->gameObject();
  Rigidbody2D* rb = c->attachedRigidbody();
  b2Body* body = nullptr;
  Affine2 frame;
  if (rb && rb->simulated()) {
    body = rb->body_;
    frame = BodyFrame(rb->transform());
  } else {
    rb = nullptr;
    frame = BodyFrame(obj->transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = obj->transform().position();
    def.position = ToB2(p.xy());
    def.angle = obj->transform().eulerAngles().z * kDeg2Rad;
    body = CreateBox2DBody(def);
    c->ownStatic_ = body;
  }
  Affine2 rel = frame.Inverse() * obj->transform().WorldMatrix();
  Affine2 toBody = Affine2{k, 0, 0, k, 0, 0} * rel;
  // The shapes go through a list kept for its room (a level's blocks are built by the thousand).
  std::vector<std::unique_ptr<b2Shape>>& shapes = buildShapes_;
  shapes.clear();
  c->BuildShapes(toBody, shapes);
  c->builtRelative_ = rel;
  c->builtScale_ = obj->transform().lossyScale();
  c->builtLayer_ = obj->layer();
  c->syncedVersion_ = obj->transform().version();
  if (rb && c->isTrigger() && rb->type_ != BodyType::Static) {
    BuildDetached(c, rb, shapes);
    shapes.clear();
    return;
  }
  // A Box2D shape on a body the world moved itself: the body goes into Box2D.
  if (rb && !shapes.empty() && !rb->body_) {
    rb->CreateBox2DBody();
    body = rb->body_;
  }
  for (auto& s : shapes) {
    b2FixtureDef fd;
    fd.shape = s.get();
    fd.density = c->density;
    fd.friction = c->friction;
    fd.restitution = c->restitution;
    fd.isSensor = c->isTrigger();
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixtures_.push_back(body->CreateFixture(&fd));
    box2dPending_ = true;
  }
  shapes.clear();
  if (c->fixtures_.empty() && c->ownStatic_) {
    world_->DestroyBody(c->ownStatic_);
    c->ownStatic_ = nullptr;
  }
  c->builtOn_ = rb;
  if (rb) {
    rb->attached_.push_back(c);
    rb->NoteAttached();
    rb->ApplyMass();
  }
  IndexAdd(c);
}

void PhysicsWorld::BuildDetached(Collider2D* c, Rigidbody2D* rb, std::vector<std::unique_ptr<b2Shape>>& shapes) {
  const b2Transform xf = Pose(*rb);
  for (auto& s : shapes) {
    b2AABB box;
    s->ComputeAABB(&box, xf, 0);
    c->proxies_.push_back(triggerTree_->CreateProxy(box, c));
    c->detached_.push_back(s.release());
  }
  c->soleCircle_ = nullptr;
  if (c->detached_.size() == 1 && c->detached_[0]->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(c->detached_[0]);
    c->soleCircle_ = circle;
    c->circleX_ = circle->m_p.x;
    c->circleY_ = circle->m_p.y;
    c->circleR_ = circle->m_radius;
  }
  c->builtOn_ = rb;
  c->listenEpoch_ = ~0u;  // the body's object may be another: what it takes is read again
  rb->attached_.push_back(c);
  rb->NoteAttached();
  sweepers_.push_back(c);
}

void PhysicsWorld::Unbuild(Collider2D* c, bool reportExits) {
  if (stepping_) {
    Log::Write("physics: a collider changed inside the step; ignored");
    return;
  }
  IndexRemove(c);
  for (b2Fixture* f : c->fixtures_) f->GetBody()->DestroyFixture(f);
  c->fixtures_.clear();
  for (int id : c->proxies_) triggerTree_->DestroyProxy(id);
  c->proxies_.clear();
  if (!c->detached_.empty()) std::erase(sweepers_, c);
  for (b2Shape* sh : c->detached_) delete sh;
  c->detached_.clear();
  c->soleCircle_ = nullptr;
  if (c->ownStatic_) world_->DestroyBody(c->ownStatic_);
  c->ownStatic_ = nullptr;
  // A rebuild (a new size or offset) keeps what the collider touches; going away lets go of it.
  if (reportExits) {
    QueueTriggerExitAll(c);
    // Triggers overlapping it let go now, so that switching it back on reports them afresh.
    auto touchedBy = [&]() { return c->lifeSlot_ >= 0 ? lifeSlots_[c->lifeSlot_].touchedBy : 0; };
    for (size_t ti = 0; ti < sweepers_.size() && touchedBy() > 0; ++ti) {
      Collider2D* t = sweepers_[ti];
      auto& list = t->touching_;
      for (size_t i = 0; i < list.size();) {
        if (Live(list[i]) == c) {
          QueueEvent(events_, Event::TriggerExit, HandleOf(t), HandleOf(c), gone_);
          list.erase(list.begin() + i);
          --lifeSlots_[c->lifeSlot_].touchedBy;
        } else {
          ++i;
        }
      }
    }
  }
  Rigidbody2D* rb = c->builtOn_;
  c->builtOn_ = nullptr;
  if (rb) {
    std::erase(rb->attached_, c);
    rb->NoteAttached();
  }
  if (rb && rb->simulated()) rb->ApplyMass();
}

void PhysicsWorld::Sync() {
  // Bodies placed by code since the last Sync, in the order of the world's body list.
  syncBodyWork_.clear();
  for (Rigidbody2D* r : syncBodies_) {
    if (!r) continue;
    r->syncSlot_ = -1;
    if (r->simulated() && r->transform().version() != r->syncedVersion_) syncBodyWork_.push_back(r);
  }
  syncBodies_.clear();
  std::sort(syncBodyWork_.begin(), syncBodyWork_.end(),
            [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->bodyIndex_ < b->bodyIndex_; });
  bool ownPlaced = false;
  for (Rigidbody2D* r : syncBodyWork_) {
    const Transform& t = r->transform();
    Vec3 p = t.position();
    if (r->type_ == BodyType::Static && r->body_ && r->prevStep_ != stepCount_) {
      // Where a static body stood after the last step, should it start moving before the next.
      const b2Transform& xf = r->body_->GetTransform();
      r->prevX_ = xf.p.x;
      r->prevY_ = xf.p.y;
      r->prevAngle_ = AngleOfTurn(r->poseAngle_, xf.q);
      r->hasPrev_ = true;
      r->prevStep_ = stepCount_;
    }
    if (r->body_) {
      r->body_->SetTransform(ToB2(p.xy()), t.eulerAngles().z * kDeg2Rad);
      r->body_->SetAwake(true);
      box2dPending_ = true;
    } else {
      OwnBody::SetTransform(*r, ToB2(p.xy()), t.eulerAngles().z * kDeg2Rad);
      OwnBody::SetAwake(*r, true);
      ownPlaced = true;
    }
    r->syncedVersion_ = t.version();
    r->jumped_ = true;
  }
  // Box2D looks for new contacts at the start of its next step once a body has been placed by code;
  // a body the world moves itself asks for that too, as it did while Box2D held it, when it makes a
  // difference: a proxy touched (a collider's layer changed) and nothing else placed since Box2D's
  // last step.
  if (ownPlaced && touchPending_) AskForNewContacts();
  // Colliders marked, placed or moved to another layer, in the order of the world's collider list.
  syncColliderWork_.clear();
  for (Collider2D* c : syncColliders_) {
    if (!c) continue;
    c->syncSlot_ = -1;
    if (c->registered_) syncColliderWork_.push_back(c);
  }
  syncColliders_.clear();
  std::sort(syncColliderWork_.begin(), syncColliderWork_.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->worldIndex_ < b->worldIndex_; });
  for (Collider2D* c : syncColliderWork_) SyncCollider(c);
  for (Rigidbody2D* r : syncBodyWork_) r->jumped_ = false;
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
  GameObject* obj = c->gameObject();
  // Static bodies that code moved carry their colliders' places in the index with them.
  if (c->indexedStatic_ && c->builtOn_ && c->builtOn_->jumped_ && !c->dirty_ && !c->reshape_) {
    IndexRemove(c);
    IndexAdd(c);
  }
  if (c->dirty_) {
    c->reshape_ = false;
    Unbuild(c, true);
    Build(c);
    return;
  }
  if (c->reshape_) {
    c->reshape_ = false;
    Unbuild(c, false);
    Build(c);
    return;
  }
  if (!c->IsBuilt()) return;
  if (obj->layer() != c->builtLayer_) {
    c->builtLayer_ = obj->layer();
    for (b2Fixture* f : c->fixtures_) f->Refilter();
    box2dPending_ = touchPending_ = true;
    IndexSetLayer(c, c->builtLayer_);
  }
  const Transform& t = obj->transform();
  if (t.version() == c->syncedVersion_) return;
  c->syncedVersion_ = t.version();
  if (c->ownStatic_) {
    Vec3 s = t.lossyScale();
    if (!(s == c->builtScale_)) {
      Unbuild(c, false);
      Build(c);
    } else {
      Vec3 p = t.position();
      c->ownStatic_->SetTransform(ToB2(p.xy()), t.eulerAngles().z * kDeg2Rad);
      box2dPending_ = true;
      IndexRemove(c);
      IndexAdd(c);
    }
  } else if (c->builtOn_) {
    Affine2 rel = BodyFrame(c->builtOn_->transform()).Inverse() * t.WorldMatrix();
    if (!NearlyEqual(rel, c->builtRelative_)) {
      Unbuild(c, false);
      Build(c);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::AskForNewContacts() {
  if (!nudge_) {
    b2BodyDef def;
    nudge_ = world_->CreateBody(&def);
  }
  nudge_->SetTransform(nudge_->GetPosition(), 0);
  box2dPending_ = true;
}

b2Body* PhysicsWorld::CreateBox2DBody(b2BodyDef def, uint64_t madeAt) {
  if (def.type != b2_staticBody) ++box2dMovers_;
  def.userData.pointer = madeAt ? madeAt : ++bodiesMade_;
  return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBox2DBody(b2Body* b) {
  if (b->GetType() != b2_staticBody) --box2dMovers_;
  world_->DestroyBody(b);
}

// A body the step moved carries its object (and the colliders built on it) with it.
void PhysicsWorld::CarryObject(Rigidbody2D* r) {
  Transform& t = r->transform();
  const uint32_t placedBefore = t.version();
  b2Vec2 p = PositionOf(*r);
  // The body's object and the colliders built on it are brought up to date here, not by the next
  // Sync: the object does not tell the world of these placements (its objects below still do).
  GameObject* obj = r->gameObject();
  const uint16_t parts = obj->physicsParts_;
  obj->physicsParts_ = 0;
  // Each collider built on it: the only one as the body notes it, else those of its list.
  auto eachAttached = [r](auto&& f) {
    if (r->soleAttached_)
      f(r->soleAttached_);
    else
      for (Collider2D* c : r->attached_) f(c);
  };
  eachAttached([](Collider2D* c) {
    if (c->syncSlot_ < 0) c->syncSlot_ = kSyncCarried;
  });
  t.SetPosition({p.x / k, p.y / k, t.positionZ()});
  if (!r->fixedRotation_) {
    // The object's angles are read only when the body turned since they were last matched.
    float bodyAngle = AngleOf(*r);
    if (bodyAngle != r->matchedAngle_ || placedBefore != r->angleVersion_) {
      Vec3 e = t.eulerAngles();
      float a = bodyAngle * kRad2Deg;
      if (std::fabs(WrapAngle(a - e.z)) > 1e-4f) t.SetEulerAngles({e.x, e.y, a});
      r->matchedAngle_ = bodyAngle;
    }
  }
  r->syncedVersion_ = t.version();
  r->angleVersion_ = t.version();
  obj->physicsParts_ = parts;
  // The body carried its colliders with it whole: where each sits on it is as it was built.
  eachAttached([&](Collider2D* c) {
    if (c->syncSlot_ == kSyncCarried) c->syncSlot_ = -1;
    if (t.version() != placedBefore) c->syncedVersion_ = c->gameObject()->transform().version();
  });
}

void PhysicsWorld::Step(float dt) {
  Sync();
  // A body's first sweep starts where it stands as its first step begins: the placement it got in
  // the frame it appeared (a launch) is a jump, its flight from then on is swept.
  for (Rigidbody2D* r : movers_) {
    if (r->hasPrev_) continue;
    const b2Transform xf = Pose(*r);
    r->prevX_ = xf.p.x;
    r->prevY_ = xf.p.y;
    r->prevAngle_ = AngleOfTurn(r->poseAngle_, xf.q);
    r->hasPrev_ = true;
  }
  for (Rigidbody2D* r : movers_) {
    if (!r->moving_ || (r->moveStep_ != stepCount_ && r->moveStep_ != ~uint64_t{0})) continue;
    b2Vec2 p = PositionOf(*r);
    r->velocityBeforeMove_ = r->velocity();
    Vec2 v{(r->moveTarget_.x - p.x / k) / dt, (r->moveTarget_.y - p.y / k) / dt};
    float w = 0;
    if (r->moveRotating_) {
      float a = AngleOf(*r);
      float target = r->moveAngle_ * kDeg2Rad;
      w = WrapAngle((target - a) * kRad2Deg) * kDeg2Rad / dt;
    }
    if (r->body_) {
      r->body_->SetLinearVelocity(ToB2(v));
      if (r->moveRotating_) r->body_->SetAngularVelocity(w);
      r->body_->SetAwake(true);
    } else {
      OwnBody::SetLinearVelocity(*r, ToB2(v));
      if (r->moveRotating_) OwnBody::SetAngularVelocity(*r, w);
      OwnBody::SetAwake(*r, true);
    }
    r->moveApplied_ = true;
  }
  stepping_ = true;
  auto t0 = std::chrono::steady_clock::now();
  // Box2D's step has nothing to do without a moving body of its own, contacts, or proxies placed or
  // changed since its last step (a static world stands as it was): it is not run then.
  if (box2dMovers_ > 0 || box2dPending_ || !box2dStepped_ || world_->GetContactCount() > 0) {
    world_->Step(dt, 8, 3);
    box2dPending_ = touchPending_ = false;
    box2dStepped_ = true;
  }
  const b2Vec2 g = world_->GetGravity();
  for (Rigidbody2D* r : movers_)
    if (r->own_) OwnBody::Step(*r, dt, g);
  auto t1 = std::chrono::steady_clock::now();
  stepMicros_ = std::chrono::duration<double, std::micro>(t1 - t0).count();
  stepping_ = false;
  // Box2D's bodies moved to a place get their velocity back before the moving index reads it.
  for (Rigidbody2D* r : movers_)
    if (r->moveApplied_ && r->body_) {
      r->body_->SetLinearVelocity(ToB2(r->velocityBeforeMove_));
      if (r->moveRotating_) r->body_->SetAngularVelocity(0);
    }
  auto t2 = std::chrono::steady_clock::now();
  IndexRefreshMoving();
  SweepTriggers();
  sweepMicros_ = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t2).count();
  // What the sweep reads of a body is where it stands in the world: its object is brought there
  // after the sweep, with where its triggers' next sweep starts.
  for (Rigidbody2D* r : movers_) {
    if (r->moveApplied_ && !r->body_) {
      OwnBody::SetLinearVelocity(*r, ToB2(r->velocityBeforeMove_));
      if (r->moveRotating_) OwnBody::SetAngularVelocity(*r, 0);
    }
    r->moving_ = r->moveRotating_ = r->moveApplied_ = false;
    if (r->IsAwake()) CarryObject(r);
    const b2Transform xf = Pose(*r);
    r->prevX_ = xf.p.x;
    r->prevY_ = xf.p.y;
    r->prevAngle_ = AngleOfTurn(r->poseAngle_, xf.q);
    r->hasPrev_ = true;
  }
  ++stepCount_;
}

}  // namespace eng
