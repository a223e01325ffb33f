#pragma once
// Contacts: what Box2D reports and what the trigger sweep finds, counted per collider pair and
// queued during the step; delivered after it to the components of both objects (and of the body's
// object when the collider sits on a child), never from inside the step.
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace eng {

// One contact beginning or ending between two colliders. Plain data: a step queues hundreds.
struct ContactEvent {
  enum Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
  // Which sides take the call (kToA, kToB), as found when the contact was: the other side's objects
  // have no component with it. Noted while GameObject::listenerEpoch() stood at `epoch`; an event
  // queued outside the step is looked at again as it is delivered (kToBoth).
  enum : uint8_t { kToA = 1, kToB = 2, kToBoth = 3 };
  uint8_t to = kToBoth;
  uint8_t pointCount = 0;  // a solid contact's points, in the world's list of event points
  uint32_t pointsAt = 0;
  uint32_t epoch = 0;
  // The world's count of colliders gone when it was queued: while it stands, both sides are there.
  uint32_t gone = 0;
  ColliderHandle a, b;
  Vec2 relativeVelocity;  // solid contacts; normals point from b towards a
};

// The contact call (kContactCall... bit) an event makes.
inline uint8_t ContactCallOf(ContactEvent::Kind kind) {
  return kind == ContactEvent::TriggerEnter     ? kContactCallTriggerEnter
         : kind == ContactEvent::TriggerExit    ? kContactCallTriggerExit
         : kind == ContactEvent::CollisionEnter ? kContactCallCollisionEnter
                                                : kContactCallCollisionExit;
}

// Adds a trigger or collision event for two colliders, built where it lies in the queue; written out
// because not every compiler here builds an aggregate from parentheses.
inline ContactEvent& QueueEvent(std::vector<ContactEvent>& queue, ContactEvent::Kind kind, ColliderHandle a,
                                ColliderHandle b, uint32_t gone) {
  ContactEvent& e = queue.emplace_back();
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.gone = gone;
  return e;
}

}  // namespace eng
