#pragma once
// The physics world: Box2D and the scene kept in step, the fixed step, the trigger sweep, contacts
// and point queries.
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
#include <unordered_map>
#include <vector>

#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contacts.h"
#include "platform/physics/layers.h"
#include "platform/physics/sweep.h"
#include "platform/scene/scene.h"

class b2Body;
class b2Shape;
class b2Contact;
class b2Fixture;
class b2World;
struct b2BodyDef;
class b2DynamicTree;
struct b2AABB;
struct b2Transform;

namespace eng {

// One body as the simulation holds it, in Box2D's units (physics units, radians).
struct BodyState {
  int type = 0;  // Box2D's numbering: 0 static, 1 kinematic, 2 dynamic
  bool awake = false;
  float x = 0, y = 0, angle = 0, vx = 0, vy = 0, w = 0;
  const GameObject* object = nullptr;  // the body's object, or the object of its first collider
  bool ownMotion = false;              // moved by the world itself rather than by Box2D
};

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
  // An object with colliders or a body in a world was placed (it or a parent) or moved to another
  // layer: they are looked at in their world's next Sync. The scene calls it.
  static void NotePlaced(GameObject* o);

  // The colliders under a world point, nearest layer mask first found; triggers included.
  Collider2D* OverlapPoint(Vec2 p, uint32_t layerMask = Layers::kAll);
  std::vector<Collider2D*> OverlapPointAll(Vec2 p, uint32_t layerMask = Layers::kAll);

  PhysicsStats Stats() const;
  b2World* world() { return world_.get(); }
  // Every body of the simulation, those Box2D moves and those the world moves itself, the last made
  // first: the order of Box2D's list of its bodies had every body been one of them. What a
  // fingerprint of the simulation reads.
  void Bodies(std::vector<BodyState>& out) const;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  struct Listener;
  struct Filter;
  using Event = ContactEvent;
  void Build(Collider2D* c);
  void BuildDetached(Collider2D* c, Rigidbody2D* rb, std::vector<std::unique_ptr<b2Shape>>& shapes);
  std::vector<std::unique_ptr<b2Shape>> buildShapes_;  // Build's list, kept for its room
  // The sweep's own index of Box2D fixtures: static ones in a uniform grid (blocks sit on one), moving
  // ones in a tree refreshed after each step.
  void IndexAdd(Collider2D* c);
  void IndexRemove(Collider2D* c);
  void IndexRefreshMoving();
  // A static collider moved to another layer: its entries say so.
  void IndexSetLayer(Collider2D* c, int layer);
  template <class F>
  void IndexQueryStatic(const b2AABB& box, F&& visit);
  using GridEntry = StaticGridEntry;
  std::vector<GridEntry> grid_;
  std::vector<int> gridFree_;
  // Every entry sits in each cell it covers, in the order the entries came; the largest are in no
  // cell (`bigEntries_`). A query walks the cells of its box row by row, each row from the left, and
  // takes an entry in the first of its cells it reaches: the order of contacts that happen at the
  // same moment.
  StaticGridCells<GridLaneCell> cells_;
  std::vector<int> bigEntries_;
  std::vector<int32_t> queryFound_;  // IndexQueryStatic's, kept for its room
  std::unique_ptr<b2DynamicTree> movingTree_;
  std::vector<Collider2D*> movingIndexed_;  // colliders with fixtures in movingTree_
  void IndexExact(StaticGridEntry& e);
  void Unbuild(Collider2D* c, bool reportExits);
  // The trigger sweep (sweep.cpp), per moving trigger shape: what lies under its way and when during
  // the step it touched each, then turned into enters and exits.
  struct SweepShape;
  struct SweepHit {
    ColliderHandle handle;  // the collider met
    float tIn, tOut;        // when during the step it began and stopped touching
    int32_t before;         // where it is in what the trigger touched after the last step; -1: new
    bool atEnd;             // still touching at the step's end
    uint8_t listen;         // the contact calls its objects take
  };
  // What the trigger being swept touched after the last step, and where a collider is in it.
  const std::vector<ColliderHandle>* sweepTouching_ = nullptr;
  int32_t BeforeIndex(const ColliderHandle& h) const;
  void SweepTriggers();
  void SweepShapeAlong(const SweepShape& s);
  // The common case: a moving circle and a plain entry (an unrotated box, its owner's only entry).
  struct SweepTimes {
    float tIn;
    bool atEnd;
    float tOut;
    int32_t before = -1;  // as SweepHit's
  };
  bool CircleMeetsPlain(const SweepShape& s, const sweep::Box& b, uint32_t slot, uint32_t gen, SweepTimes& out) const;
  void AddPlainHit(const StaticGridEntry& e, const SweepTimes& t, uint32_t epoch);

  void SweepExact(const SweepShape& s, const StaticGridEntry& g, bool merge);
  void SweepGeneral(const SweepShape& s, Collider2D* other, b2Fixture* fixture, const StaticGridEntry* grid);
  SweepHit* HitOf(const Collider2D* o);
  void AddHit(Collider2D* o, const StaticGridEntry* grid, float tIn, float tOut, bool atEnd, bool merge = true);
  bool TouchedBefore(const SweepShape& s, const Collider2D* o) const;
  void SweepBookkeeping(Collider2D* c, uint8_t listenSelf);
  // The trigger index follows the triggers each step only while two of them can meet; otherwise it
  // is brought up to date when a query needs it.
  void RefreshTriggerTree();
  std::vector<int> sweepIds_;
  std::vector<SweepHit> hits_;
  std::vector<uint64_t> pendingKeys_;  // SweepBookkeeping's enters and exits, kept for its room
  static constexpr uint32_t kSortLanes = 8;
  static void SortKeys(uint64_t* keys, uint32_t n);
  std::vector<int32_t> beforeHits_;  // SweepBookkeeping's, kept for its room
  uint32_t triggerLayers_ = 0;
  bool triggerTreeStale_ = false;
  void QueueTriggerExitAll(Collider2D* c);
  // The table of colliders behind ColliderHandle: a slot per collider that has been given a handle,
  // its generation moved on when the collider is destroyed.
  struct LifeSlot {
    Collider2D* c;
    uint32_t gen;
    // How many moving triggers hold the collider in their touching_ list: one going away looks for
    // them only when there are some (a level's blocks are cleared by the thousand). Kept here, with
    // the other small facts of the colliders, rather than in each collider far apart in memory.
    int32_t touchedBy;
  };
  std::vector<LifeSlot> lifeSlots_;
  std::vector<uint32_t> lifeFree_;
  ColliderHandle HandleOf(Collider2D* c) {
    if (c->lifeSlot_ < 0) NewLifeSlot(c);
    return {c, static_cast<uint32_t>(c->lifeSlot_), lifeSlots_[c->lifeSlot_].gen};
  }
  void NewLifeSlot(Collider2D* c);
  void ReleaseLifeSlot(Collider2D* c);
  // The collider a handle names, null once it has been destroyed.
  Collider2D* Live(const ColliderHandle& h) const { return h.p && lifeSlots_[h.slot].gen == h.gen ? h.p : nullptr; }
  friend struct OwnBody;
  void Pair(Collider2D* a, Collider2D* b, bool begin, bool sensor, const b2Fixture* fa, b2Contact* contact);
  // The contact calls a collider's objects take (its own and its body's).
  static uint8_t ListenOf(const Collider2D* c);
  // Queues a contact when a side takes its call; null when neither does.
  ContactEvent* Queue(Event::Kind kind, ColliderHandle a, uint8_t listenA, ColliderHandle b, uint8_t listenB);
  void DeliverTo(Collider2D* self, const Event& e, bool selfIsA);
  void DeliverTrigger(Collider2D* self, const ColliderHandle& selfHandle, Collider2D* other, uint8_t call,
                      uint32_t gone);
  // The call to the components of `obj` that take it, from its `from`th on; false once `self` has gone.
  bool SendTrigger(GameObject* obj, size_t from, const ColliderHandle& self, Collider2D* other, uint8_t call,
                   uint32_t gone);
  bool SendTriggerToOwn(Collider2D* self, GameObject* own, const ColliderHandle& selfHandle, Collider2D* other,
                        uint8_t call, uint32_t gone);
  // Colliders gone (destroyed) so far: an event queued while the count stood where it stands names
  // two colliders that are still there.
  uint32_t gone_ = 0;
  // Solid contacts' points: those of the events queued, and of the events being delivered.
  std::vector<ContactPoint2D> eventPoints_, deliveringPoints_;
  const std::vector<ContactPoint2D>* batchPoints_ = nullptr;
  void AddCollider(Collider2D* c);
  // What the next Sync looks at: colliders marked or placed, bodies placed (null where one went
  // away since), and its lists of those needing work, kept for their room.
  void NoteCollider(Collider2D* c);
  void NoteBody(Rigidbody2D* r);
  void SyncCollider(Collider2D* c);
  std::vector<Collider2D*> syncColliders_, syncColliderWork_;
  static constexpr int32_t kSyncCarried = -2;  // a collider's sync slot while its body carries it
  std::vector<Rigidbody2D*> syncBodies_, syncBodyWork_;
  // Box2D's search for new contacts at the start of its next step, asked for through a body of its
  // own that holds nothing.
  void AskForNewContacts();
  b2Body* nudge_ = nullptr;
  // Box2D bodies made and destroyed through these, which count the moving ones.
  // `madeAt`: when the body was made (bodiesMade_), noted in the Box2D body; 0 for a body made now.
  b2Body* CreateBox2DBody(b2BodyDef def, uint64_t madeAt = 0);
  void DestroyBox2DBody(b2Body* b);
  uint64_t bodiesMade_ = 0;
  int box2dMovers_ = 0;        // dynamic and kinematic Box2D bodies
  bool box2dPending_ = false;  // proxies placed, made or changed since Box2D's last step
  bool box2dStepped_ = false;
  bool touchPending_ = false;  // proxies touched (refiltered, retyped) since Box2D's last step
  void AddBody(Rigidbody2D* r);
  // The bodies that move (in the world and not static), which each step goes through; a body joins
  // or leaves as it is switched on or off or changes type.
  void UpdateMover(Rigidbody2D* r);
  void CarryObject(Rigidbody2D* r);
  std::vector<Rigidbody2D*> movers_;
  uint64_t stepCount_ = 0;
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
  std::vector<Event> delivering_;  // the events being delivered (kept for its room)
  // Fixture contacts counted per collider pair, so a pair begins and ends once.
  std::unordered_map<uint64_t, int> pairCounts_;
  int sweepCandidates_ = 0, sweptTriggers_ = 0;
  double stepMicros_ = 0, sweepMicros_ = 0;
  bool stepping_ = false;
};

}  // namespace eng
