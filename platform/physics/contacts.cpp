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

void PhysicsWorld::Pair(Collider2D* a, Collider2D* b, bool begin, bool sensor, const b2Fixture* fa,
                        b2Contact* contact) {
  if (!a || !b) return;
  uint64_t key = PairKey(a, b);
  if (begin) {
    if (pairCounts_[key]++ > 0) return;
    Event& e = QueueEvent(events_, sensor ? Event::TriggerEnter : Event::CollisionEnter, HandleOf(a), HandleOf(b));
    if (!sensor && contact) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      // Box2D's normal points from A to B; ours point from b towards a.
      Vec2 normal{-wm.normal.x, -wm.normal.y};
      for (int i = 0; i < n; ++i) e.points.push_back({{wm.points[i].x / k, wm.points[i].y / k}, normal});
      b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
      b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
      e.relativeVelocity = {(vb.x - va.x) / k, (vb.y - va.y) / k};
    }
  } else {
    auto it = pairCounts_.find(key);
    if (it == pairCounts_.end()) return;
    if (--it->second > 0) return;
    pairCounts_.erase(it);
    QueueEvent(events_, sensor ? Event::TriggerExit : Event::CollisionExit, HandleOf(a), HandleOf(b));
  }
  (void)fa;
}

void PhysicsWorld::QueueTriggerExitAll(Collider2D* c) {
  for (auto& h : c->touching_)
    if (Collider2D* other = Live(h)) {
      --other->touchedBy_;
      QueueEvent(events_, Event::TriggerExit, HandleOf(c), h);
    }
  c->touching_.clear();
}

void PhysicsWorld::DeliverContacts() {
  // Delivery may queue more (a collider switched off lets go of what it touched): those wait for
  // the next delivery. The two lists keep their room from step to step.
  std::vector<Event> events;
  events.swap(delivering_);
  events.clear();
  events.swap(events_);
  for (const Event& e : events) {
    Collider2D* a = Live(e.a);
    Collider2D* b = Live(e.b);
    if (!a || !b) continue;
    DeliverTo(a, e, true);
    // The first delivery may have destroyed or switched off the second side: check again.
    if (Live(e.b) && Live(e.a)) DeliverTo(b, e, false);
  }
  events.clear();
  if (delivering_.capacity() < events.capacity()) delivering_.swap(events);
}

void PhysicsWorld::DeliverTo(Collider2D* self, const Event& e, bool selfIsA) {
  Collider2D* other = Live(selfIsA ? e.b : e.a);
  GameObject* own = self->gameObject();
  if (!other || !own) return;
  // Only objects with a component that takes contact calls hear of the contact (the others would
  // call empty functions): most blocks have none.
  Rigidbody2D* rb = self->builtOn_;
  GameObject* bodyObj = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
  const bool toOwn = own->hasContactCalls();
  const bool toBody = bodyObj && bodyObj->hasContactCalls();
  if (!toOwn && !toBody) return;
  const bool solid = e.kind == Event::CollisionEnter || e.kind == Event::CollisionExit;
  Collision2D col;
  if (solid) {
    col.collider = other;
    col.otherCollider = self;
    col.gameObject = other->gameObject();
    col.contacts = e.points;
    col.relativeVelocity = e.relativeVelocity;
    if (!selfIsA) {
      for (auto& p : col.contacts) p.normal = -p.normal;
      col.relativeVelocity = -col.relativeVelocity;
    }
  }
  const uint8_t call = e.kind == Event::TriggerEnter     ? kContactCallTriggerEnter
                       : e.kind == Event::TriggerExit    ? kContactCallTriggerExit
                       : e.kind == Event::CollisionEnter ? kContactCallCollisionEnter
                                                         : kContactCallCollisionExit;
  auto send = [&](GameObject* obj) {
    Ref<GameObject> keep(obj);
    for (size_t i = 0; i < obj->components().size(); ++i) {
      if (!keep) return;
      Component* comp = obj->components()[i].get();
      if (!(comp->contactCalls() & call) || !comp->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case Event::TriggerEnter: comp->OnTriggerEnter2D(other); break;
        case Event::TriggerExit: comp->OnTriggerExit2D(other); break;
        case Event::CollisionEnter: comp->OnCollisionEnter2D(col); break;
        case Event::CollisionExit: comp->OnCollisionExit2D(col); break;
      }
    }
  };
  if (toOwn) {
    send(own);
    rb = self->builtOn_;  // as it stands after the first delivery, which may have changed it
  }
  if (rb && rb->gameObject() != own && rb->gameObject() && rb->gameObject()->hasContactCalls()) send(rb->gameObject());
}

}  // namespace eng
