#pragma once
// 2D physics on Box2D: rigid bodies, box/circle/polygon colliders, layers, contacts and queries.
//
// Scale: world units are multiplied by kPhysicsScale on the way into Box2D, so that a 0.15-unit block
// is 0.3 physics units, inside the size range the library is tuned for, while bodies driven by
// velocity can still reach 50 world units per second (the library caps a step's travel at 2 units).
//
// Contacts: Box2D finds every contact except those between a moving trigger (a trigger collider on a
// dynamic or kinematic body, such as most projectiles) and static colliders (the blocks and walls).
// Those are found by sweeping each moving trigger from where it stood after the previous step to
// where it stands now, so a trigger never skips a static collider it passes through, however far it
// moved, and the many static neighbours of a projectile cost no standing contacts.
//
// Every contact is delivered after the step, to the components of both objects (and of the body's
// object when the collider sits on a child), never from inside the step.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene.h"

class b2Body;
class b2Shape;
class b2Contact;
class b2Fixture;
class b2World;
class b2DynamicTree;
struct b2AABB;
struct b2Transform;

namespace eng {

constexpr float kPhysicsScale = 2.f;

class Rigidbody2D;
class Collider2D;

// Named layers ("Default" is 0) and which layers touch which.
class Layers {
 public:
  static int NameToLayer(const std::string& name);  // registers a new name on first use
  static std::string LayerToName(int layer);
  static void SetCollision(int a, int b, bool collide);
  static bool Collides(int a, int b);
  static void ResetCollisions();  // everything touches everything
  static constexpr uint32_t kAll = 0xffffffffu;
};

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
  std::vector<Collider2D*> attached_;  // colliders built on this body
  int32_t bodyIndex_ = -1;             // slot in the world's body list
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

 protected:
  // Appends the collider's shapes in the body's frame. `toBody` maps the collider's object space
  // into the body's space, in physics units.
  virtual void BuildShapes(const Affine2& toBody, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
  void MarkDirty();     // rebuilt afresh: contacts end and begin again
  void MarkReshaped();  // rebuilt in place: what it touches carries on

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  bool isTrigger_ = false;
  Vec2 offset_{};
  std::vector<b2Fixture*> fixtures_;
  // A trigger that moves with a body keeps its shapes out of Box2D's own contact search: they sit in
  // the world's trigger index and are swept after each step.
  std::vector<b2Shape*> detached_;  // owned
  std::vector<int> proxies_;
  // Where its Box2D fixtures sit in the world's own search index (see PhysicsWorld).
  std::vector<int> indexIds_;
  bool indexedStatic_ = false;
  PhysicsWorld* world_ = nullptr;
  b2Body* ownStatic_ = nullptr;  // a static collider's own body
  Rigidbody2D* builtOn_ = nullptr;
  bool dirty_ = true;
  bool reshape_ = false;
  bool registered_ = false;
  int32_t worldIndex_ = -1;  // slot in the world's collider list
  uint32_t syncedVersion_ = 0;
  Affine2 builtRelative_{};
  Vec3 builtScale_{};
  int builtLayer_ = -1;
  // Trigger sweep: static colliders overlapped after the last step.
  std::vector<Ref<Collider2D>> touching_;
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

struct PhysicsStats {
  int bodies = 0, contacts = 0, sweptTriggers = 0, sweepCandidates = 0;
  double stepMicros = 0, sweepMicros = 0;  // the last step: Box2D's part and the trigger sweep
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene* scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(Vec2 g);
  Vec2 gravity() const { return gravity_; }

  void Step(float dt);
  void DeliverContacts();
  // Brings Box2D up to date with the scene (placements moved by code, colliders changed).
  void Sync();

  // The colliders under a world point, nearest layer mask first found; triggers included.
  Collider2D* OverlapPoint(Vec2 p, uint32_t layerMask = Layers::kAll);
  std::vector<Collider2D*> OverlapPointAll(Vec2 p, uint32_t layerMask = Layers::kAll);

  PhysicsStats Stats() const;
  b2World* world() { return world_.get(); }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  struct Listener;
  struct Filter;
  struct Event {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
    Ref<Collider2D> a, b;
    std::vector<ContactPoint2D> points;  // normals point from b towards a
    Vec2 relativeVelocity;
  };
  void Build(Collider2D* c);
  void BuildDetached(Collider2D* c, Rigidbody2D* rb, std::vector<std::unique_ptr<b2Shape>>& shapes);
  // The sweep's own index of Box2D fixtures: static ones in a uniform grid (blocks sit on one), moving
  // ones in a tree refreshed after each step.
  void IndexAdd(Collider2D* c);
  void IndexRemove(Collider2D* c);
  void IndexRefreshMoving();
  template <class F>
  void IndexQueryStatic(const b2AABB& box, F&& visit);
  struct GridEntry {
    b2Fixture* fixture = nullptr;
    Collider2D* owner = nullptr;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    uint32_t stamp = 0;
    bool big = false;
    std::vector<uint64_t> cells;
  };
  std::vector<GridEntry> grid_;
  std::vector<int> gridFree_;
  // Grid cells: a dense block around the field's origin, hashed beyond it.
  struct Cells {
    static constexpr int kHalf = 96;  // cells each way from the origin held densely
    std::vector<std::vector<int>> dense = std::vector<std::vector<int>>(size_t(2 * kHalf) * 2 * kHalf);
    std::unordered_map<uint64_t, std::vector<int>> far;
    std::vector<int>* Find(int x, int y);
    std::vector<int>& At(int x, int y);
  } cells_;
  std::vector<int> bigEntries_;
  uint32_t gridStamp_ = 0;
  std::unique_ptr<b2DynamicTree> movingTree_;
  void Unbuild(Collider2D* c, bool reportExits);
  void SweepTriggers();
  void QueueTriggerExitAll(Collider2D* c);
  void Pair(Collider2D* a, Collider2D* b, bool begin, bool sensor, const b2Fixture* fa,
            b2Contact* contact);
  void DeliverTo(Collider2D* self, const Event& e, bool selfIsA);
  void AddCollider(Collider2D* c);
  void AddBody(Rigidbody2D* r);
  void RemoveBody(Rigidbody2D* r);
  void RemoveCollider(Collider2D* c);

  Scene* scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<b2DynamicTree> triggerTree_;
  Vec2 gravity_{0, -9.81f};
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> sweepers_;  // colliders with shapes in the trigger index
  std::vector<Event> events_;
  // Fixture contacts counted per collider pair, so a pair begins and ends once.
  std::unordered_map<uint64_t, int> pairCounts_;
  int sweepCandidates_ = 0, sweptTriggers_ = 0;
  double stepMicros_ = 0, sweepMicros_ = 0;
  bool stepping_ = false;
};

}  // namespace eng
