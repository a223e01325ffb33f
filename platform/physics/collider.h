#pragma once
// Colliders: box, circle and polygon shapes on an object, built into Box2D (or into the trigger
// sweep's own index) by the world's Sync.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/scene.h"

class b2Body;
class b2Shape;
class b2Fixture;

namespace eng {

class Rigidbody2D;
class PhysicsWorld;
class Collider2D;

// A collider as a contact event or a trigger's touch list holds it: its address and the generation
// of its slot in the world's table of colliders, which moves on when the collider is destroyed. It
// reads as empty from then on (PhysicsWorld::Live), as a Ref would, without a shared count to keep
// up for every event.
struct ColliderHandle {
  Collider2D* p = nullptr;
  uint32_t slot = 0, gen = 0;
};

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& o);
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  float friction = 0.2f, restitution = 0, density = 1;
  void SetMaterial(float friction, float restitution);

  // The body the collider moves with: its own object's or the nearest parent's, else none (static).
  Rigidbody2D* attachedRigidbody() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // Whether the collider has live shapes in the world (active, enabled and built).
  bool IsBuilt() const { return !fixtures_.empty() || !detached_.empty(); }

  void OnEnable() override;
  void OnDisable() override;
  Collider2D* AsCollider2D() override { return this; }

 protected:
  // Appends the collider's shapes in the body's frame. `toBody` maps the collider's object space
  // into the body's space, in physics units.
  virtual void BuildShapes(const Affine2& toBody, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
  void MarkDirty();     // rebuilt afresh: contacts end and begin again
  void MarkReshaped();  // rebuilt in place: what it touches carries on

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend bool ColliderContains(const Collider2D& c, Vec2 worldPoint);
  // What the sweep and the step read of a moving trigger every step come first, together (its shapes,
  // its body, what it touched, its layer and slots), then who takes its contact calls: a thousand
  // shots' colliders stay in fewer cache lines. What is read when it is built or changed comes after.
  // A trigger that moves with a body keeps its shapes out of Box2D's own contact search: they sit in
  // the world's trigger index and are swept after each step.
  std::vector<b2Shape*> detached_;  // owned
  Rigidbody2D* builtOn_ = nullptr;
  // A trigger of one circle (most shots): the circle's centre on the body and its radius, as its
  // shape holds them, read by the sweep here instead of in the shape.
  const b2Shape* soleCircle_ = nullptr;
  float circleX_ = 0, circleY_ = 0, circleR_ = 0;
  // Trigger sweep: static colliders overlapped after the last step.
  std::vector<ColliderHandle> touching_;
  uint32_t touchingGone_ = ~0u;  // the world's count of colliders gone when touching_ was last all there
  int builtLayer_ = -1;
  int32_t syncSlot_ = -1;  // slot in the world's list of colliders to look at in the next Sync
  int32_t lifeSlot_ = -1;  // slot in the world's table behind ColliderHandle, once it has one
  uint32_t syncedVersion_ = 0;
  // The contact calls its objects take (PhysicsWorld::ListenOf), noted while GameObject::listenerEpoch
  // stood at `listenEpoch_` on the body it was built on: the sweep reads it each step without going
  // to the objects.
  uint32_t listenEpoch_ = ~0u;
  uint8_t listen_ = 0;
  bool isTrigger_ = false;
  // Which components of its object take a trigger's enter and exit (and their places in the object's
  // list), noted while GameObject::listenerEpoch stood at `epoch`: delivery calls those alone. `all`:
  // few enough of them for the note to hold them all.
  struct TriggerTakers {
    static constexpr size_t kMax = 4;
    uint32_t epoch = ~0u;
    bool all = false;
    uint8_t count[2] = {0, 0};
    uint8_t at[2][kMax];
    Component* comp[2][kMax];
  };
  TriggerTakers takers_;
  void NoteTriggerTakers();
  // The order colliders were made in: of two moving triggers that meet, the earlier one's sweep
  // finds the meeting (and hears of it first), wherever the two lie in memory.
  static inline uint64_t nextSerial_ = 0;
  uint64_t serial_ = ++nextSerial_;
  Vec2 offset_{};
  std::vector<b2Fixture*> fixtures_;
  std::vector<int> proxies_;
  // Where its Box2D fixtures sit in the world's own search index (see PhysicsWorld).
  std::vector<int> indexIds_;
  bool indexedStatic_ = false;
  bool dirty_ = true;
  bool reshape_ = false;
  bool registered_ = false;
  int32_t worldIndex_ = -1;  // slot in the world's collider list
  PhysicsWorld* world_ = nullptr;
  b2Body* ownStatic_ = nullptr;  // a static collider's own body
  Affine2 builtRelative_{};
  Vec3 builtScale_{};
};

class BoxCollider2D : public Collider2D {
  ENG_COMPONENT(BoxCollider2D)

 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);

 protected:
  void BuildShapes(const Affine2& toBody, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
  ENG_COMPONENT(CircleCollider2D)

 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(const Affine2& toBody, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  float radius_ = 0.5f;
};

// A simple polygon (convex or not, any number of points, either winding); split into triangles.
class PolygonCollider2D : public Collider2D {
  ENG_COMPONENT(PolygonCollider2D)

 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> pts);

 protected:
  void BuildShapes(const Affine2& toBody, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// Triangles (index triples) of a simple polygon by ear clipping; empty for a degenerate polygon.
std::vector<int> Triangulate(const std::vector<Vec2>& polygon);

}  // namespace eng
