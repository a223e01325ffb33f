#include "platform/physics/contacts.h"

#include "platform/physics/internal.h"

namespace eng {
using namespace physics_detail;

void PhysicsWorld::Listener::BeginContact(b2Contact* c) {
  w->Pair(ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()), true,
          c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), c->GetFixtureA(), c);
}

void PhysicsWorld::Listener::EndContact(b2Contact* c) {
  w->Pair(ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()), false,
          c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), c->GetFixtureA(), c);
}

bool PhysicsWorld::Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b || a == b) return false;
  if (!Layers::Collides(LayerOf(a), LayerOf(b))) return false;
  // Moving triggers find static colliders by their own sweep.
  if (IsMovingTrigger(a, fa) && fb->GetBody()->GetType() == b2_staticBody) return false;
  if (IsMovingTrigger(b, fb) && fa->GetBody()->GetType() == b2_staticBody) return false;
  return true;
}

uint8_t PhysicsWorld::ListenOf(const Collider2D* c) {
  const GameObject* own = c->gameObject();
  uint8_t m = own ? own->contactCallMask() : 0;
  if (const Rigidbody2D* rb = c->builtOn_; rb && rb->gameObject() != own && rb->gameObject())
    m |= rb->gameObject()->contactCallMask();
  return m;
}

ContactEvent* PhysicsWorld::Queue(Event::Kind kind, ColliderHandle a, uint8_t listenA, ColliderHandle b,
                                  uint8_t listenB) {
  const uint8_t call = ContactCallOf(kind);
  const uint8_t to = ((listenA & call) ? Event::kToA : 0) | ((listenB & call) ? Event::kToB : 0);
  if (!to) return nullptr;  // nobody would hear of it
  Event& e = QueueEvent(events_, kind, a, b, gone_);
  e.to = to;
  e.epoch = GameObject::listenerEpoch();
  return &e;
}

void PhysicsWorld::Pair(Collider2D* a, Collider2D* b, bool begin, bool sensor, const b2Fixture* fa,
                        b2Contact* contact) {
  if (!a || !b) return;
  uint64_t key = PairKey(a, b);
  // Inside the step, a contact is queued only when one side has a component that takes its call;
  // outside it (a collider taken away), the sides are looked at as it is delivered.
  auto queue = [&](Event::Kind kind) -> Event* {
    if (stepping_) return Queue(kind, HandleOf(a), ListenOf(a), HandleOf(b), ListenOf(b));
    return &QueueEvent(events_, kind, HandleOf(a), HandleOf(b), gone_);
  };
  if (begin) {
    if (pairCounts_[key]++ > 0) return;
    Event* queued = queue(sensor ? Event::TriggerEnter : Event::CollisionEnter);
    if (!queued) return;
    Event& e = *queued;
    if (!sensor && contact) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      // Box2D's normal points from A to B; ours point from b towards a.
      Vec2 normal{-wm.normal.x, -wm.normal.y};
      e.pointsAt = static_cast<uint32_t>(eventPoints_.size());
      e.pointCount = static_cast<uint8_t>(n);
      for (int i = 0; i < n; ++i) eventPoints_.push_back({{wm.points[i].x / k, wm.points[i].y / k}, normal});
      b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
      b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
      e.relativeVelocity = {(vb.x - va.x) / k, (vb.y - va.y) / k};
    }
  } else {
    auto it = pairCounts_.find(key);
    if (it == pairCounts_.end()) return;
    if (--it->second > 0) return;
    pairCounts_.erase(it);
    queue(sensor ? Event::TriggerExit : Event::CollisionExit);
  }
  (void)fa;
}

void PhysicsWorld::QueueTriggerExitAll(Collider2D* c) {
  for (auto& h : c->touching_)
    if (Live(h)) {
      --lifeSlots_[h.slot].touchedBy;
      QueueEvent(events_, Event::TriggerExit, HandleOf(c), h, gone_);
    }
  c->touching_.clear();
}

[[gnu::always_inline]] inline bool PhysicsWorld::SendTrigger(GameObject* obj, size_t from, const ColliderHandle& self,
                                                             Collider2D* other, uint8_t call, uint32_t gone) {
  const auto& comps = obj->components();
  for (size_t i = from; i < comps.size(); ++i) {
    Component* comp = comps[i].get();
    if (!(comp->contactCalls() & call) || !comp->isActiveAndEnabled()) continue;
    if (call == kContactCallTriggerEnter)
      comp->OnTriggerEnter2D(other);
    else
      comp->OnTriggerExit2D(other);
    if (gone != gone_ && !Live(self)) return false;
  }
  return true;
}

void Collider2D::NoteTriggerTakers() {
  const auto& comps = gameObject()->components();
  TriggerTakers& t = takers_;
  t.epoch = GameObject::listenerEpoch();
  t.count[0] = t.count[1] = 0;
  t.all = comps.size() < 256;
  for (size_t i = 0; i < comps.size() && t.all; ++i)
    for (int k = 0; k < 2; ++k) {
      if (!(comps[i]->contactCalls() & (k == 0 ? kContactCallTriggerEnter : kContactCallTriggerExit))) continue;
      if (t.count[k] == TriggerTakers::kMax) {
        t.all = false;
        break;
      }
      t.at[k][t.count[k]] = static_cast<uint8_t>(i);
      t.comp[k][t.count[k]++] = comps[i].get();
    }
}

// The components of the collider's own object that take the call, from its note of them: the others
// are not looked at. A component given a contact call meanwhile (by a call just made, too) is found by
// the walk over the rest of the list.
[[gnu::always_inline]] inline bool PhysicsWorld::SendTriggerToOwn(Collider2D* self, GameObject* own,
                                                                  const ColliderHandle& selfHandle, Collider2D* other,
                                                                  uint8_t call, uint32_t gone) {
  const uint32_t epoch = GameObject::listenerEpoch();
  if (self->takers_.epoch != epoch) self->NoteTriggerTakers();
  const Collider2D::TriggerTakers& t = self->takers_;
  if (!t.all) return SendTrigger(own, 0, selfHandle, other, call, gone);
  const int k = call == kContactCallTriggerEnter ? 0 : 1;
  for (int j = 0; j < t.count[k]; ++j) {
    const size_t i = t.at[k][j];
    Component* comp = t.comp[k][j];
    if (!comp->isActiveAndEnabled()) continue;
    if (k == 0)
      comp->OnTriggerEnter2D(other);
    else
      comp->OnTriggerExit2D(other);
    if (gone != gone_ && !Live(selfHandle)) return false;
    if (GameObject::listenerEpoch() != epoch) return SendTrigger(own, i + 1, selfHandle, other, call, gone);
  }
  return true;
}

// A trigger's enter or exit to one side: the components of the collider's object, then those of its
// body's object (as DeliverTo does, without a collision to hand over).
[[gnu::always_inline]] inline void PhysicsWorld::DeliverTrigger(Collider2D* self, const ColliderHandle& selfHandle,
                                                                Collider2D* other, uint8_t call, uint32_t gone) {
  GameObject* own = self->gameObject();
  if (!own) return;
  if (own->contactCallMask() & call)
    if (!SendTriggerToOwn(self, own, selfHandle, other, call, gone)) return;
  // The body as it stands after the first delivery, which may have changed it.
  const Rigidbody2D* rb = self->builtOn_;
  if (rb && rb->gameObject() != own && rb->gameObject() && (rb->gameObject()->contactCallMask() & call))
    SendTrigger(rb->gameObject(), 0, selfHandle, other, call, gone);
}

void PhysicsWorld::DeliverContacts() {
  // Delivery may queue more (a collider switched off lets go of what it touched): those wait for
  // the next delivery. The lists keep their room from step to step.
  std::vector<Event> events;
  events.swap(delivering_);
  events.clear();
  events.swap(events_);
  std::vector<ContactPoint2D> points;
  points.swap(deliveringPoints_);
  points.clear();
  points.swap(eventPoints_);
  batchPoints_ = &points;
  for (const Event& e : events) {
    // While no collider has gone since it was queued, both sides are there (colliders go only at a
    // frame's end or when the scene is cleared).
    Collider2D* a = e.gone == gone_ ? e.a.p : Live(e.a);
    Collider2D* b = e.gone == gone_ ? e.b.p : Live(e.b);
    if (!a || !b) continue;
    // A component that takes contact calls given since the event was found: both sides are asked.
    const uint8_t to = e.epoch == GameObject::listenerEpoch() ? e.to : uint8_t{Event::kToBoth};
    if (e.kind == Event::TriggerEnter || e.kind == Event::TriggerExit) {
      const uint8_t call = ContactCallOf(e.kind);
      if (to & Event::kToA) DeliverTrigger(a, e.a, b, call, e.gone);
      // The first delivery may have destroyed the second side: check again.
      if (to & Event::kToB) {
        Collider2D* a2 = e.gone == gone_ ? a : Live(e.a);
        if (a2 && (e.gone == gone_ || Live(e.b))) DeliverTrigger(b, e.b, a2, call, e.gone);
      }
      continue;
    }
    if (to & Event::kToA) DeliverTo(a, e, true);
    if ((to & Event::kToB) && Live(e.b) && Live(e.a)) DeliverTo(b, e, false);
  }
  batchPoints_ = nullptr;
  events.clear();
  if (delivering_.capacity() < events.capacity()) delivering_.swap(events);
  points.clear();
  if (deliveringPoints_.capacity() < points.capacity()) deliveringPoints_.swap(points);
}

void PhysicsWorld::DeliverTo(Collider2D* self, const Event& e, bool selfIsA) {
  const ColliderHandle& selfHandle = selfIsA ? e.a : e.b;
  Collider2D* other = Live(selfIsA ? e.b : e.a);
  GameObject* own = self->gameObject();
  if (!other || !own) return;
  // Only objects with a component that takes this call hear of the contact (the others would call
  // empty functions): most blocks take none, and nothing takes the exits of most shots.
  const uint8_t call = ContactCallOf(e.kind);
  Rigidbody2D* rb = self->builtOn_;
  GameObject* bodyObj = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
  const bool toOwn = own->contactCallMask() & call;
  const bool toBody = bodyObj && (bodyObj->contactCallMask() & call);
  if (!toOwn && !toBody) return;
  const bool solid = e.kind == Event::CollisionEnter || e.kind == Event::CollisionExit;
  Collision2D col;
  if (solid) {
    col.collider = other;
    col.otherCollider = self;
    col.gameObject = other->gameObject();
    col.contacts.assign(batchPoints_->begin() + e.pointsAt, batchPoints_->begin() + e.pointsAt + e.pointCount);
    col.relativeVelocity = e.relativeVelocity;
    if (!selfIsA) {
      for (auto& p : col.contacts) p.normal = -p.normal;
      col.relativeVelocity = -col.relativeVelocity;
    }
  }
  // Objects are freed only at the end of the frame or when the scene is cleared; a call that clears
  // it frees this collider too (an object's colliders go with it, and a body's object lies above
  // them), so its handle tells whether `obj` is still there after each call.
  auto send = [&](GameObject* obj) {
    for (size_t i = 0; i < obj->components().size(); ++i) {
      Component* comp = obj->components()[i].get();
      if (!(comp->contactCalls() & call) || !comp->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case Event::TriggerEnter: comp->OnTriggerEnter2D(other); break;
        case Event::TriggerExit: comp->OnTriggerExit2D(other); break;
        case Event::CollisionEnter: comp->OnCollisionEnter2D(col); break;
        case Event::CollisionExit: comp->OnCollisionExit2D(col); break;
      }
      if (!Live(selfHandle)) return false;
    }
    return true;
  };
  if (toOwn) {
    if (!send(own)) return;
    rb = self->builtOn_;  // as it stands after the first delivery, which may have changed it
  }
  if (rb && rb->gameObject() != own && rb->gameObject() && (rb->gameObject()->contactCallMask() & call))
    send(rb->gameObject());
}

}  // namespace eng
