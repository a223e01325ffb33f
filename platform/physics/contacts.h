#pragma once
// Contacts: what Box2D reports and what the trigger sweep finds, counted per collider pair and
// queued during the step; delivered after it to the components of both objects (and of the body's
// object when the collider sits on a child), never from inside the step.
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace eng {

// One contact beginning or ending between two colliders.
struct ContactEvent {
  enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
  ColliderHandle a, b;
  std::vector<ContactPoint2D> points;  // normals point from b towards a
  Vec2 relativeVelocity;
};

// Adds a trigger or collision event for two colliders, built where it lies in the queue; written out
// because not every compiler here builds an aggregate from parentheses.
inline ContactEvent& QueueEvent(std::vector<ContactEvent>& queue, ContactEvent::Kind kind, ColliderHandle a,
                                ColliderHandle b) {
  ContactEvent& e = queue.emplace_back();
  e.kind = kind;
  e.a = a;
  e.b = b;
  return e;
}

}  // namespace eng
