/*
 * Runs a Box2D world for a scene's bodies and colliders and turns what touches into component
 * callbacks. Changed colliders and transforms are only noticed in Sync, which Step and the point
 * queries call first and which rebuilds or moves the Box2D side. Step then advances the world,
 * copies poses back to the transforms and sweeps the triggers on non-static bodies, which are kept
 * out of Box2D. Enter and exit events gather in events_ until DeliverContacts hands them out.
 * Lengths are multiplied by k on the way into Box2D and divided by k on the way out.
 */
#include "platform/physics/physics.h"

#include <box2d/box2d.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>

#include "platform/core/log.h"

namespace eng {
namespace {

constexpr float k = kPhysicsScale;

// Bit b of masks[a] is set when layers a and b touch. All bits start set, so a layer touches
// everything until SetCollision says otherwise.
struct LayerTable {
  std::vector<std::string> names{"Default"};
  std::array<uint32_t, 32> masks;
  LayerTable() { masks.fill(Layers::kAll); }
};
LayerTable& Table() {
  static LayerTable t;
  return t;
}

Collider2D* ColliderOf(const b2Fixture* f) {
  // Build stores the collider's address in the user data of each fixture it makes. A fixture
  // without one gives null, which Pair, the filter and the queries check for.
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

int LayerOf(const Collider2D* c) { return c->gameObject() ? c->gameObject()->layer() : 0; }

// The body frame of an object: its world position and z angle, without scale.
Affine2 BodyFrame(const Transform& t) {
  Vec3 p = t.position();
  // Scale is left out because a Box2D body has none; Build bakes it into the shapes through the
  // matrix relative to this frame.
  return Affine2::TRS(p.xy(), t.eulerAngles().z, {1, 1});
}

b2Vec2 ToB2(Vec2 v) { return {v.x * k, v.y * k}; }

bool NearlyEqual(const Affine2& a, const Affine2& b) {
  // The tolerance absorbs rounding when world matrices are computed again; an exact comparison
  // could rebuild a child's shapes although it did not move within its body.
  auto eq = [](float x, float y) { return std::fabs(x - y) < 1e-5f; };
  return eq(a.a, b.a) && eq(a.b, b.b) && eq(a.c, b.c) && eq(a.d, b.d) && eq(a.tx, b.tx) &&
         eq(a.ty, b.ty);
}

uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  // Ordering the addresses gives (a, b) and (b, a) the same key, so a begin and an end reported
  // with the sides swapped still meet in one count.
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(y);
}

bool IsMovingTrigger(const Collider2D* c, const b2Fixture* f) {
  return c->isTrigger() && f->GetBody()->GetType() != b2_staticBody;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layers

int Layers::NameToLayer(const std::string& name) {
  auto& t = Table();
  for (size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == name) return static_cast<int>(i);
  // Each layer needs its own bit in a 32-bit mask. With the table full the name is not stored, and
  // the caller gets layer 0.
  if (t.names.size() >= 32) {
    Log::Write("Layers: no room for layer \"" + name + "\"");
    return 0;
  }
  t.names.push_back(name);
  return static_cast<int>(t.names.size() - 1);
}

std::string Layers::LayerToName(int layer) {
  auto& t = Table();
  return layer >= 0 && layer < static_cast<int>(t.names.size()) ? t.names[layer] : std::string();
}

void Layers::SetCollision(int a, int b, bool collide) {
  // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so layers out of
  // range are dropped here.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = Table().masks;
  if (collide) {
    // Both rows change together, so Collides(a, b) equals Collides(b, a). For a = 1 and b = 3, row
    // 1 gets the value 8 and row 3 the value 2.
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

bool Layers::Collides(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (Table().masks[a] >> b) & 1u;
}

void Layers::ResetCollisions() { Table().masks.fill(kAll); }

// ---------------------------------------------------------------------------------------------
// World plumbing

struct PhysicsWorld::Listener : b2ContactListener {
  // Not owned: the world owns this listener and takes it off Box2D in its destructor.
  PhysicsWorld* w;
  explicit Listener(PhysicsWorld* world) : w(world) {}
  void BeginContact(b2Contact* c) override {
    // Box2D reports fixtures, not colliders, so one collider pair can arrive here several times;
    // Pair counts them. One sensor among the two makes it a trigger contact.
    w->Pair(ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()), true,
            c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), c->GetFixtureA(), c);
  }
  void EndContact(b2Contact* c) override {
    w->Pair(ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()), false,
            c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), c->GetFixtureA(), c);
  }
};

struct PhysicsWorld::Filter : b2ContactFilter {
  // This replaces Box2D's own filter, so category and mask bits on fixtures play no part. Fixtures
  // without a collider, and two fixtures of the same collider, are turned away before the layers
  // are read.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return false;
    if (!Layers::Collides(LayerOf(a), LayerOf(b))) return false;
    // Moving triggers find static colliders by their own sweep.
    if (IsMovingTrigger(a, fa) && fb->GetBody()->GetType() == b2_staticBody) return false;
    if (IsMovingTrigger(b, fb) && fa->GetBody()->GetType() == b2_staticBody) return false;
    return true;
  }
};

// Sets up an empty world with gravity in Box2D units, one tree for moving triggers and one for the
// fixtures of non-static bodies. The listener and filter must be set before any fixture exists, or
// its first contacts would go unfiltered and uncounted.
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

// Components may outlive the world, so each one still registered drops its pointers into it.
// Bodies and fixtures are freed with the b2World; detached shapes belong to the colliders and are
// deleted here.
PhysicsWorld::~PhysicsWorld() {
  for (Rigidbody2D* r : bodies_) {
    r->body_ = nullptr;
    r->world_ = nullptr;
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    for (b2Shape* sh : c->detached_) delete sh;
    c->detached_.clear();
    c->proxies_.clear();
    c->ownStatic_ = nullptr;
    c->world_ = nullptr;
    c->registered_ = false;
  }
  world_->SetContactListener(nullptr);
}

void PhysicsWorld::AddBody(Rigidbody2D* r) {
  // The body remembers its place in bodies_, which lets RemoveBody work without a search.
  r->bodyIndex_ = static_cast<int32_t>(bodies_.size());
  bodies_.push_back(r);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* r) {
  int32_t i = r->bodyIndex_;
  if (i >= 0 && i < static_cast<int32_t>(bodies_.size()) && bodies_[i] == r) {
    // The last entry fills the hole, so removal takes constant time but changes the order of
    // bodies_. Removing B from A, B, C leaves A, C with C at index 1.
    bodies_[i] = bodies_.back();
    bodies_[i]->bodyIndex_ = i;
    bodies_.pop_back();
  }
  // This must come last: when r is itself the last entry, the swap above has just written its old
  // index back. An index of -1 also makes a second removal do nothing.
  r->bodyIndex_ = -1;
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  c->worldIndex_ = static_cast<int32_t>(colliders_.size());
  colliders_.push_back(c);
  c->registered_ = true;
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  int32_t i = c->worldIndex_;
  // The same swap with the last entry as in RemoveBody. The check that the slot really holds c
  // makes a repeated call harmless to its neighbours.
  if (i >= 0 && i < static_cast<int32_t>(colliders_.size()) && colliders_[i] == c) {
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = i;
    colliders_.pop_back();
  }
  c->worldIndex_ = -1;
  c->registered_ = false;
}

void PhysicsWorld::SetGravity(Vec2 g) {
  // gravity_ stays in game units; only the value handed to Box2D is scaled.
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

// Counts touching fixture pairs per collider pair and queues one event when the count leaves zero
// and one when it returns there. A polygon of two triangles landing on a box goes 0, 1, 2 with a
// single enter, then 2, 1, 0 with a single exit. The events wait because Box2D is often in the
// middle of a step when it calls.
void PhysicsWorld::Pair(Collider2D* a, Collider2D* b, bool begin, bool sensor, const b2Fixture* fa,
                        b2Contact* contact) {
  if (!a || !b) return;
  uint64_t key = PairKey(a, b);
  if (begin) {
    // The old count decides: above zero, another fixture pair of these colliders already touches
    // and the enter event is out.
    if (pairCounts_[key]++ > 0) return;
    Event e{sensor ? Event::TriggerEnter : Event::CollisionEnter, Ref<Collider2D>(a),
            Ref<Collider2D>(b), {}, {}};
    if (!sensor && contact) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      // Box2D's normal points from A to B; ours point from b towards a.
      Vec2 normal{-wm.normal.x, -wm.normal.y};
      for (int i = 0; i < n; ++i) e.points.push_back({{wm.points[i].x / k, wm.points[i].y / k}, normal});
      // The velocity of b as seen from a, read as the contact begins. With a at 3 and b at -2
      // along x the result is -5; DeliverTo flips it for b.
      b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
      b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
      e.relativeVelocity = {(vb.x - va.x) / k, (vb.y - va.y) / k};
    }
    events_.push_back(std::move(e));
  } else {
    auto it = pairCounts_.find(key);
    // An end without a counted begin is ignored, so the count cannot fall below zero.
    if (it == pairCounts_.end()) return;
    if (--it->second > 0) return;
    // Erasing at zero keeps the map down to pairs that touch now.
    pairCounts_.erase(it);
    events_.push_back({sensor ? Event::TriggerExit : Event::CollisionExit, Ref<Collider2D>(a),
                       Ref<Collider2D>(b), {}, {}});
  }
  (void)fa;
}

// ---------------------------------------------------------------------------------------------
// Building colliders

void PhysicsWorld::Build(Collider2D* c) {
  // The marks are cleared even when the collider is inactive and nothing is built, or Sync would
  // come back to it on each pass.
  c->dirty_ = false;
  c->reshape_ = false;
  if (!c->isActiveAndEnabled()) return;
  GameObject* obj = c->gameObject();
  Rigidbody2D* rb = c->attachedRigidbody();
  // A collider goes onto the nearest enabled body at or above it. Without one it gets a static
  // body of its own, remembered in ownStatic_ and destroyed by Unbuild.
  b2Body* body;
  Affine2 frame;
  if (rb && rb->body_) {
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
    body = world_->CreateBody(&def);
    c->ownStatic_ = body;
  }
  // WorldMatrix holds the scale and the frame does not, so rel carries scale and local placement
  // together. Applying k last turns the shape points into Box2D units in the body's frame.
  Affine2 rel = frame.Inverse() * obj->transform().WorldMatrix();
  Affine2 toBody = Affine2{k, 0, 0, k, 0, 0} * rel;
  std::vector<std::unique_ptr<b2Shape>> shapes;
  c->BuildShapes(toBody, shapes);
  // Records what the shapes were built from. Sync compares against these values to choose between
  // doing nothing, moving the body, filtering again and rebuilding.
  c->builtRelative_ = rel;
  c->builtScale_ = obj->transform().lossyScale();
  c->builtLayer_ = obj->layer();
  c->syncedVersion_ = obj->transform().version();
  // Triggers on a body that can move never become fixtures; SweepTriggers tests their shapes
  // itself. On a static body they stay ordinary sensor fixtures.
  if (rb && c->isTrigger() && rb->type_ != BodyType::Static) {
    BuildDetached(c, rb, shapes);
    return;
  }
  for (auto& s : shapes) {
    b2FixtureDef fd;
    fd.shape = s.get();
    fd.density = c->density;
    fd.friction = c->friction;
    fd.restitution = c->restitution;
    fd.isSensor = c->isTrigger();
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // CreateFixture copies the shape, so the unique_ptrs may free theirs when Build returns.
    c->fixtures_.push_back(body->CreateFixture(&fd));
  }
  // Shapes too small to build leave the list empty; a static body with no fixtures would serve
  // nothing.
  if (c->fixtures_.empty() && c->ownStatic_) {
    world_->DestroyBody(c->ownStatic_);
    c->ownStatic_ = nullptr;
  }
  c->builtOn_ = rb;
  if (rb) {
    rb->attached_.push_back(c);
    // Adding a fixture with density makes Box2D work out the mass again, so the mass set on the
    // body has to be put back.
    rb->ApplyMass();
  }
  IndexAdd(c);
}

void PhysicsWorld::BuildDetached(Collider2D* c, Rigidbody2D* rb,
                                 std::vector<std::unique_ptr<b2Shape>>& shapes) {
  // The shapes stay in the body's frame and are placed with its transform whenever they are
  // tested. Each gets a proxy at the same index, which SweepTriggers relies on when it moves them.
  const b2Transform& xf = rb->body_->GetTransform();
  for (auto& s : shapes) {
    b2AABB box;
    s->ComputeAABB(&box, xf, 0);
    c->proxies_.push_back(triggerTree_->CreateProxy(box, c));
    // Ownership passes from the unique_ptr to the collider, so whoever clears detached_ has to
    // delete the shapes.
    c->detached_.push_back(s.release());
  }
  c->builtOn_ = rb;
  rb->attached_.push_back(c);
  sweepers_.push_back(c);
}

// Lets go of everything c itself holds in touching_. Colliders that are gone by now are skipped,
// as nobody is left to tell.
void PhysicsWorld::QueueTriggerExitAll(Collider2D* c) {
  for (auto& other : c->touching_)
    if (other) events_.push_back({Event::TriggerExit, Ref<Collider2D>(c), other, {}, {}});
  c->touching_.clear();
}

void PhysicsWorld::Unbuild(Collider2D* c, bool reportExits) {
  // Box2D is locked during its step and does not allow fixtures or bodies to be destroyed, so the
  // request is dropped with a log line.
  if (stepping_) {
    Log::Write("physics: a collider changed inside the step; ignored");
    return;
  }
  // The index points at the fixtures, so it lets go of them before they are destroyed.
  IndexRemove(c);
  // Destroying a touching fixture makes Box2D call EndContact, so these exits are queued through
  // Pair whatever reportExits says. That flag governs only the touching_ lists of the sweep.
  for (b2Fixture* f : c->fixtures_) f->GetBody()->DestroyFixture(f);
  c->fixtures_.clear();
  for (int id : c->proxies_) triggerTree_->DestroyProxy(id);
  c->proxies_.clear();
  if (!c->detached_.empty()) std::erase(sweepers_, c);
  for (b2Shape* sh : c->detached_) delete sh;
  c->detached_.clear();
  if (c->ownStatic_) world_->DestroyBody(c->ownStatic_);
  c->ownStatic_ = nullptr;
  // A rebuild (a new size or offset) keeps what the collider touches; going away lets go of it.
  if (reportExits) {
    QueueTriggerExitAll(c);
    {
      // Triggers overlapping it let go now, so that switching it back on reports them afresh.
      for (Collider2D* t : sweepers_) {
        // A touching pair is stored on one side only, so c can be in another trigger's list
        // without having that trigger in its own. Both directions have to be emptied.
        auto& list = t->touching_;
        for (size_t i = 0; i < list.size();) {
          if (list[i].get() == c) {
            events_.push_back({Event::TriggerExit, Ref<Collider2D>(t), Ref<Collider2D>(c), {}, {}});
            list.erase(list.begin() + i);
          } else {
            ++i;
          }
        }
      }
    }
  }
  // builtOn_ is cleared before the body is used, and c leaves attached_ so that the body no longer
  // counts it. The mass is set again because losing a fixture changes what Box2D computed.
  Rigidbody2D* rb = c->builtOn_;
  c->builtOn_ = nullptr;
  if (rb) std::erase(rb->attached_, c);
  if (rb && rb->body_) rb->ApplyMass();
}

namespace {
constexpr float kCell = 0.6f;  // physics units: two blocks
// Floor rather than a plain cast, so that cells keep one width across zero: -0.1 gives cell -1 and
// 0.1 gives cell 0, where a cast would put both into 0.
inline int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
inline uint64_t CellKey(int x, int y) {
  // Going through uint32_t keeps a negative y from filling the upper half with ones. Cell (-1, 2)
  // becomes 0xFFFFFFFF00000002, and IndexRemove turns both halves back into signed numbers.
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}
}  // namespace

// Cells within kHalf of the origin sit in a flat array, row by row; the rest are in a map. Looking
// up a far cell nobody has used gives null and creates nothing, so queries do not make the map
// grow.
std::vector<int>* PhysicsWorld::Cells::Find(int x, int y) {
  if (x >= -kHalf && x < kHalf && y >= -kHalf && y < kHalf)
    return &dense[size_t(y + kHalf) * 2 * kHalf + size_t(x + kHalf)];
  auto it = far.find(CellKey(x, y));
  return it == far.end() ? nullptr : &it->second;
}

// The variant for adding: a far cell is created when first asked for. The reference should be used
// at once, not stored.
std::vector<int>& PhysicsWorld::Cells::At(int x, int y) {
  if (x >= -kHalf && x < kHalf && y >= -kHalf && y < kHalf)
    return dense[size_t(y + kHalf) * 2 * kHalf + size_t(x + kHalf)];
  return far[CellKey(x, y)];
}

// Enters the collider's fixtures into the structure the trigger sweep searches: a grid for static
// bodies, a tree for the rest. All fixtures of a collider share one body, so the first one
// decides.
void PhysicsWorld::IndexAdd(Collider2D* c) {
  if (c->fixtures_.empty()) return;
  bool isStatic = c->fixtures_.front()->GetBody()->GetType() == b2_staticBody;
  // Remembered because the ids mean grid slots in one case and tree proxies in the other.
  // IndexRemove must follow the kind used here even if the body's type has changed since.
  c->indexedStatic_ = isStatic;
  for (b2Fixture* f : c->fixtures_) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    if (!isStatic) {
      // One id per fixture, in the order of fixtures_; IndexRefreshMoving pairs them up by
      // position.
      c->indexIds_.push_back(movingTree_->CreateProxy(box, f));
      continue;
    }
    int id;
    // Freed slots are used first. Ids are plain indices into grid_, so entries cannot be moved
    // together when one is removed.
    if (!gridFree_.empty()) {
      id = gridFree_.back();
      gridFree_.pop_back();
    } else {
      id = static_cast<int>(grid_.size());
      grid_.emplace_back();
    }
    GridEntry& e = grid_[id];
    e.fixture = f;
    e.owner = c;
    e.minX = box.lowerBound.x;
    e.minY = box.lowerBound.y;
    e.maxX = box.upperBound.x;
    e.maxY = box.upperBound.y;
    e.cells.clear();
    int cx0 = CellOf(box.lowerBound.x), cx1 = CellOf(box.upperBound.x);
    int cy0 = CellOf(box.lowerBound.y), cy1 = CellOf(box.upperBound.y);
    // An entry covering more than 64 cells goes into a separate list that each query tests. A box
    // of 8 by 8 cells is still entered cell by cell; 9 by 8 makes 72 and is big. The 64-bit
    // product keeps huge boxes from overflowing.
    e.big = (static_cast<int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1)) > 64;
    if (e.big) {
      bigEntries_.push_back(id);
    } else {
      for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) {
          cells_.At(x, y).push_back(id);
          // The cells are noted on the entry so that removal finds them again even after the body
          // has moved.
          e.cells.push_back(CellKey(x, y));
        }
    }
    c->indexIds_.push_back(id);
  }
}

void PhysicsWorld::IndexRemove(Collider2D* c) {
  for (int id : c->indexIds_) {
    if (!c->indexedStatic_) {
      movingTree_->DestroyProxy(id);
      continue;
    }
    GridEntry& e = grid_[id];
    // A big entry has no cells, and any other entry is not in bigEntries_, so one of these two
    // clean-ups does the work.
    if (e.big) std::erase(bigEntries_, id);
    for (uint64_t k : e.cells)
      if (auto* list = cells_.Find(static_cast<int32_t>(k >> 32), static_cast<int32_t>(k & 0xffffffffu)))
        std::erase(*list, id);
    // The slot is reused by the next collider added; its cell list keeps its room.
    e.fixture = nullptr;
    e.owner = nullptr;
    e.big = false;
    e.cells.clear();
    gridFree_.push_back(id);
  }
  c->indexIds_.clear();
}

void PhysicsWorld::IndexRefreshMoving() {
  for (Collider2D* c : colliders_) {
    // Static colliders keep their grid place until Sync moves them; colliders without ids are not
    // indexed.
    if (c->indexedStatic_ || c->indexIds_.empty()) continue;
    for (size_t i = 0; i < c->indexIds_.size() && i < c->fixtures_.size(); ++i) {
      b2Fixture* f = c->fixtures_[i];
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
      // Runs after the world step and before the sweep, so that triggers meet moving fixtures
      // where they stand now.
      movingTree_->MoveProxy(c->indexIds_[i], box, f->GetBody()->GetLinearVelocity());
    }
  }
}

template <class F>
void PhysicsWorld::IndexQueryStatic(const b2AABB& box, F&& visit) {
  // Each query gets a new stamp. An entry listed in several cells is marked at its first test, so
  // visit sees it once and no list of results is needed. The visitor must not add or remove
  // entries, because the lists are being walked.
  ++gridStamp_;
  auto test = [&](int id) {
    GridEntry& e = grid_[id];
    if (e.stamp == gridStamp_) return;
    e.stamp = gridStamp_;
    // Touching edges count as overlap. A cell is coarser than the boxes in it, so sharing one
    // proves nothing yet.
    if (e.minX <= box.upperBound.x && e.maxX >= box.lowerBound.x && e.minY <= box.upperBound.y &&
        e.maxY >= box.lowerBound.y)
      visit(e);
  };
  for (int id : bigEntries_) test(id);
  int cx0 = CellOf(box.lowerBound.x), cx1 = CellOf(box.upperBound.x);
  int cy0 = CellOf(box.lowerBound.y), cy1 = CellOf(box.upperBound.y);
  // With a box of 60 by 5 cells and 200 slots in the grid, 300 cell lookups would cost more than
  // 200 box tests.
  if (static_cast<int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > static_cast<int64_t>(grid_.size())) {
    // A long jump: testing every entry is cheaper than walking the cells.
    for (size_t id = 0; id < grid_.size(); ++id)
      if (grid_[id].fixture && !grid_[id].big) test(static_cast<int>(id));
    return;
  }
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) {
      if (auto* list = cells_.Find(x, y))
        for (int id : *list) test(id);
    }
}

// Brings Box2D up to date with what code changed since the last call. Bodies go first, because
// colliders are placed relative to them. For a collider, a dirty mark wins over a reshape mark,
// and only an unmarked one is checked for a changed layer or transform.
void PhysicsWorld::Sync() {
  for (Rigidbody2D* r : bodies_) {
    if (!r->body_) continue;
    const Transform& t = r->transform();
    // Step stores the version after writing a pose back, so a different one here means the
    // transform was changed elsewhere.
    if (t.version() != r->syncedVersion_) {
      Vec3 p = t.position();
      r->body_->SetTransform(ToB2(p.xy()), t.eulerAngles().z * kDeg2Rad);
      r->body_->SetAwake(true);
      r->syncedVersion_ = t.version();
      // Tells the collider loop below that colliders on this body may need a new place in the
      // grid. The previous pose is left alone, so the next sweep runs from there to the new place.
      r->jumped_ = true;
    }
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    GameObject* obj = c->gameObject();
    // Static bodies that code moved carry their colliders' places in the index with them.
    if (c->indexedStatic_ && c->builtOn_ && c->builtOn_->jumped_ && !c->dirty_ && !c->reshape_) {
      // Only static bodies need this, since IndexRefreshMoving handles the others after the step.
      // Marked colliders are left out because Build indexes them anew.
      IndexRemove(c);
      IndexAdd(c);
    }
    if (c->dirty_) {
      c->reshape_ = false;
      // A dirty collider may have changed its body, its kind or its material, so it lets go of all
      // it touched and reports it afresh.
      Unbuild(c, true);
      Build(c);
      continue;
    }
    if (c->reshape_) {
      c->reshape_ = false;
      // A change of shape keeps touching_, so a trigger that still overlaps something after
      // growing sends no second enter.
      Unbuild(c, false);
      Build(c);
      continue;
    }
    if (!c->IsBuilt()) continue;
    if (obj->layer() != c->builtLayer_) {
      c->builtLayer_ = obj->layer();
      // Box2D keeps its earlier filter decisions for existing contacts; Refilter makes it ask
      // again. Detached triggers need nothing, as the sweep reads the layer each time.
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    const Transform& t = obj->transform();
    if (t.version() == c->syncedVersion_) continue;
    c->syncedVersion_ = t.version();
    if (c->ownStatic_) {
      Vec3 s = t.lossyScale();
      // The scale is baked into the shapes, so a new scale means new shapes. A plain move or turn
      // only shifts the static body.
      if (!(s == c->builtScale_)) {
        Unbuild(c, false);
        Build(c);
      } else {
        Vec3 p = t.position();
        c->ownStatic_->SetTransform(ToB2(p.xy()), t.eulerAngles().z * kDeg2Rad);
        // Entered again after SetTransform, because the grid boxes are computed from the body's
        // transform.
        IndexRemove(c);
        IndexAdd(c);
      }
    } else if (c->builtOn_) {
      // If the object moved along with its body, rel is as it was built and nothing happens.
      // Shifted by 0.5 within the body, it differs and the shapes are rebuilt, as their points are
      // fixed in the body's frame.
      Affine2 rel = BodyFrame(c->builtOn_->transform()).Inverse() * t.WorldMatrix();
      if (!NearlyEqual(rel, c->builtRelative_)) {
        Unbuild(c, false);
        Build(c);
      }
    }
  }
  // Cleared only after all colliders were visited, since several may hang on one body.
  for (Rigidbody2D* r : bodies_) r->jumped_ = false;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float dt) {
  Sync();
  // A body's first sweep starts where it stands as its first step begins: the placement it got in
  // the frame it appeared (a launch) is a jump, its flight from then on is swept.
  for (Rigidbody2D* r : bodies_) {
    if (!r->body_ || r->hasPrev_) continue;
    const b2Transform& xf = r->body_->GetTransform();
    r->prevX_ = xf.p.x;
    r->prevY_ = xf.p.y;
    r->prevAngle_ = xf.q.GetAngle();
    r->hasPrev_ = true;
  }
  for (Rigidbody2D* r : bodies_) {
    if (!r->body_ || !r->moving_) continue;
    b2Vec2 p = r->body_->GetPosition();
    r->velocityBeforeMove_ = r->velocity();
    // The velocity that covers the remaining way in this one step. From 1.5 to 2 with dt 0.02 that
    // is 25 units per second; going through velocity rather than a jump lets Box2D meet contacts
    // on the way.
    Vec2 v{(r->moveTarget_.x - p.x / k) / dt, (r->moveTarget_.y - p.y / k) / dt};
    r->body_->SetLinearVelocity(ToB2(v));
    if (r->moveRotating_) {
      float a = r->body_->GetAngle();
      float target = r->moveAngle_ * kDeg2Rad;
      // WrapAngle works in degrees, hence the conversion there and back.
      r->body_->SetAngularVelocity(WrapAngle((target - a) * kRad2Deg) * kDeg2Rad / dt);
    }
    r->body_->SetAwake(true);
  }
  // While set, Unbuild refuses to work and the collider destructor leaves fixtures alone.
  stepping_ = true;
  auto t0 = std::chrono::steady_clock::now();
  // Eight velocity and three position iterations per step.
  world_->Step(dt, 8, 3);
  auto t1 = std::chrono::steady_clock::now();
  stepMicros_ = std::chrono::duration<double, std::micro>(t1 - t0).count();
  stepping_ = false;
  for (Rigidbody2D* r : bodies_) {
    if (!r->body_) continue;
    if (r->moving_) {
      // The move velocity was only a means for this step, so the body gets back what it had
      // before. A rotation target leaves the body without spin.
      r->body_->SetLinearVelocity(ToB2(r->velocityBeforeMove_));
      if (r->moveRotating_) r->body_->SetAngularVelocity(0);
      r->moving_ = r->moveRotating_ = false;
    }
    // Static and sleeping bodies have not moved; leaving their transforms alone keeps the versions
    // unchanged and spares work in Sync.
    if (r->type_ == BodyType::Static || !r->body_->IsAwake()) continue;
    // Bodies moved by the world carry their objects with them.
    Transform& t = r->transform();
    b2Vec2 p = r->body_->GetPosition();
    Vec3 cur = t.position();
    // Box2D knows only x and y, so the depth is kept from the transform.
    t.SetPosition({p.x / k, p.y / k, cur.z});
    if (!r->fixedRotation_) {
      Vec3 e = t.eulerAngles();
      float a = r->body_->GetAngle() * kRad2Deg;
      // The angle is written only when it differs by more than 1e-4 degrees, and the x and y
      // angles are kept.
      if (std::fabs(WrapAngle(a - e.z)) > 1e-4f) t.SetEulerAngles({e.x, e.y, a});
    }
    // Taken after the writes, or the next Sync would read them as a placement by code and set the
    // body again.
    r->syncedVersion_ = t.version();
  }
  auto t2 = std::chrono::steady_clock::now();
  IndexRefreshMoving();
  SweepTriggers();
  sweepMicros_ = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t2).count();
  for (Rigidbody2D* r : bodies_) {
    if (!r->body_) continue;
    // The end of this step is the start of the next sweep. It must follow SweepTriggers, which
    // still needs the old pose.
    const b2Transform& xf = r->body_->GetTransform();
    r->prevX_ = xf.p.x;
    r->prevY_ = xf.p.y;
    r->prevAngle_ = xf.q.GetAngle();
    r->hasPrev_ = true;
  }
}

namespace {

// Whether a circle of radius r moving from a to b touches the box: the segment against the box
// grown by r (a little generous at the corners, which is what a first cut needs).
bool CapsuleMayTouch(b2Vec2 a, b2Vec2 b, float r, const b2AABB& box) {
  // tmin and tmax bound the part of the way, from 0 to 1, that lies inside the grown box. From (0,
  // 0) to (10, 0) with r = 1 and a box of x 4 to 6, y 0.5 to 2, the x axis leaves 0.3 to 0.7 and y
  // is inside throughout, so it may touch.
  float tmin = 0, tmax = 1;
  const float p[2] = {a.x, a.y}, d[2] = {b.x - a.x, b.y - a.y};
  const float lo[2] = {box.lowerBound.x - r, box.lowerBound.y - r};
  const float hi[2] = {box.upperBound.x + r, box.upperBound.y + r};
  for (int i = 0; i < 2; ++i) {
    // Without movement along this axis there is nothing to divide by; the point is between the two
    // sides all the way or not at all.
    if (std::fabs(d[i]) < 1e-9f) {
      if (p[i] < lo[i] || p[i] > hi[i]) return false;
    } else {
      float t1 = (lo[i] - p[i]) / d[i], t2 = (hi[i] - p[i]) / d[i];
      // Moving towards lower values meets the far side first, so the two are put in order.
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      // The spans of the two axes do not meet, so the path is never inside both at once.
      if (tmin > tmax) return false;
    }
  }
  return true;
}

// Centre and radius of a circle holding the shape, in its own frame.
void Bounds(const b2Shape* s, b2Vec2& centre, float& radius) {
  // The colliders here build circles and polygons only, so whatever is not a circle is read as a
  // polygon.
  if (s->GetType() == b2Shape::e_circle) {
    auto* c = static_cast<const b2CircleShape*>(s);
    centre = c->m_p;
    radius = c->m_radius;
    return;
  }
  auto* poly = static_cast<const b2PolygonShape*>(s);
  centre = poly->m_centroid;
  radius = 0;
  for (int i = 0; i < poly->m_count; ++i)
    radius = std::max(radius, (poly->m_vertices[i] - centre).Length());
  // Box2D gives polygons a thin skin; adding it keeps the circle from being too small.
  radius += poly->m_radius;
}

}  // namespace

// Finds what each detached trigger touches after the step and what static colliders it crossed on
// the way, then queues the difference from last time. "now" holds overlaps at the end pose,
// "passed" those met only in between. The end pose is tested first because it is cheaper than the
// time of impact and makes that test unnecessary.
void PhysicsWorld::SweepTriggers() {
  sweepCandidates_ = 0;
  sweptTriggers_ = 0;
  struct Found {
    const b2Shape* shape;
    b2Transform xf;
    Collider2D* owner;
    bool isStatic;
  };
  struct TreeQuery {
    std::vector<int>* out;
    bool QueryCallback(int id) {
      out->push_back(id);
      return true;
    }
  };
  std::vector<Found> found;
  std::vector<int> ids;
  TreeQuery tq{&ids};
  std::vector<Collider2D*> now, passed;
  // Layers that hold moving triggers: a trigger whose layer touches none of them skips that search.
  uint32_t triggerLayers = 0;
  for (Collider2D* c : sweepers_) triggerLayers |= 1u << LayerOf(c);

  for (size_t ci = 0; ci < sweepers_.size(); ++ci) {
    Collider2D* c = sweepers_[ci];
    if (c->detached_.empty() || !c->builtOn_ || !c->builtOn_->body_) continue;
    Rigidbody2D* rb = c->builtOn_;
    b2Body* body = rb->body_;
    ++sweptTriggers_;
    b2Transform xf1 = body->GetTransform();
    b2Transform xf0 = xf1;
    // Without a previous pose the start equals the end, so nothing is swept and only the end pose
    // counts.
    if (rb->hasPrev_) xf0.Set({rb->prevX_, rb->prevY_}, rb->prevAngle_);
    // Angles come back within half a turn either side of zero. From 170 to -170 degrees the loops
    // make the end 190, a turn of 20 instead of -340.
    float a0 = xf0.q.GetAngle(), a1 = xf1.q.GetAngle();
    while (a1 - a0 > b2_pi) a1 -= 2 * b2_pi;  // the short way round
    while (a1 - a0 < -b2_pi) a1 += 2 * b2_pi;
    // A trigger that neither moved nor turned cannot have passed anything, which saves the
    // time-of-impact test.
    bool moved = b2DistanceSquared(xf0.p, xf1.p) > 1e-12f || std::fabs(a1 - a0) > 1e-6f;
    now.clear();
    passed.clear();
    int myLayer = LayerOf(c);
    // Shapes and fixtures are many per collider, but a collider may be listed once only, or it
    // would send its events twice.
    auto seen = [](const std::vector<Collider2D*>& v, const Collider2D* o) {
      return std::find(v.begin(), v.end(), o) != v.end();
    };
    for (size_t si = 0; si < c->detached_.size(); ++si) {
      const b2Shape* shape = c->detached_[si];
      b2AABB box0, box1, box;
      shape->ComputeAABB(&box0, xf0, 0);
      shape->ComputeAABB(&box1, xf1, 0);
      // Holds the trigger's box at both ends of the step, so the search also finds colliders in
      // between.
      box.Combine(box0, box1);
      triggerTree_->MoveProxy(c->proxies_[si], box1, xf1.p - xf0.p);
      b2Vec2 centre;
      float radius;
      Bounds(shape, centre, radius);
      b2Vec2 from = b2Mul(xf0, centre), to = b2Mul(xf1, centre);

      // Everything Box2D holds: static colliders are swept against, moving ones met where they are.
      found.clear();
      IndexQueryStatic(box, [&](const GridEntry& e) {
        found.push_back({e.fixture->GetShape(), e.fixture->GetBody()->GetTransform(), e.owner, true});
      });
      ids.clear();
      movingTree_->Query(&tq, box);
      for (int id : ids) {
        auto* f = static_cast<b2Fixture*>(movingTree_->GetUserData(id));
        found.push_back({f->GetShape(), f->GetBody()->GetTransform(), ColliderOf(f), false});
      }
      for (const Found& g : found) {
        Collider2D* other = g.owner;
        if (!other || other == c || seen(now, other)) continue;
        b2AABB gbox;
        g.shape->ComputeAABB(&gbox, g.xf, 0);
        // The tree stores enlarged boxes, so a hit there can be a near miss; the real box decides.
        if (!b2TestOverlap(gbox, box)) continue;
        if (!Layers::Collides(myLayer, LayerOf(other))) continue;
        ++sweepCandidates_;
        // The box test is a cheap first cut before the exact overlap of the two shapes at the end
        // of the step.
        if (b2TestOverlap(box1, gbox) && b2TestOverlap(shape, 0, g.shape, 0, xf1, g.xf)) {
          now.push_back(other);
          continue;
        }
        // Only static colliders are swept, since a moving one is known here just at its end pose.
        if (!g.isStatic || !moved || seen(passed, other)) continue;
        if (!CapsuleMayTouch(from, to, radius, gbox)) continue;
        b2TOIInput in;
        in.proxyA.Set(shape, 0);
        in.proxyB.Set(g.shape, 0);
        // Centre zero means that the sweep follows the body's origin, which is also what the shape
        // points are relative to.
        in.sweepA.localCenter.SetZero();
        in.sweepA.c0 = xf0.p;
        in.sweepA.c = xf1.p;
        in.sweepA.a0 = a0;
        in.sweepA.a = a1;
        in.sweepA.alpha0 = 0;
        in.sweepB.localCenter.SetZero();
        // Equal start and end hold the other shape still for the whole step.
        in.sweepB.c0 = in.sweepB.c = g.xf.p;
        in.sweepB.a0 = in.sweepB.a = g.xf.q.GetAngle();
        in.sweepB.alpha0 = 0;
        in.tMax = 1;
        b2TOIOutput out;
        b2TimeOfImpact(&out, &in);
        // Touching means they met on the way. Overlapped means they already overlapped at the
        // start; since the end pose does not overlap, the trigger has left.
        if (out.state == b2TOIOutput::e_touching || out.state == b2TOIOutput::e_overlapped)
          passed.push_back(other);
      }

      // Other moving triggers, where they stand now. The pair belongs to the lower address.
      ids.clear();
      // The tree is searched only if this layer touches at least one that holds moving triggers.
      if (Table().masks[myLayer] & triggerLayers) triggerTree_->Query(&tq, box1);
      for (int id : ids) {
        auto* other = static_cast<Collider2D*>(triggerTree_->GetUserData(id));
        // Of two triggers only the one at the lower address records the pair, so one enter is
        // queued instead of two; DeliverTo then tells both sides.
        if (!other || other <= c || seen(now, other) || !other->builtOn_ || !other->builtOn_->body_) continue;
        // Triggers on the same body move together and do not report each other.
        if (other->builtOn_ == rb || !Layers::Collides(myLayer, LayerOf(other))) continue;
        const b2Transform& oxf = other->builtOn_->body_->GetTransform();
        for (auto& os : other->detached_)
          if (b2TestOverlap(shape, 0, os, 0, xf1, oxf)) {
            now.push_back(other);
            // One overlapping shape is enough to count the collider.
            break;
          }
      }
    }

    // Compare with what it touched after the previous step.
    auto& before = c->touching_;
    auto wasTouching = [&](const Collider2D* o) {
      for (auto& r : before)
        if (r.get() == o) return true;
      return false;
    };
    for (Collider2D* o : now)
      if (!wasTouching(o)) events_.push_back({Event::TriggerEnter, Ref<Collider2D>(c), Ref<Collider2D>(o), {}, {}});
    // Crossed within one step: an enter followed by an exit, or only the exit if it was touching
    // before. Another shape of the same trigger may still overlap the collider, and then it counts
    // as touching.
    for (Collider2D* o : passed) {
      if (seen(now, o)) continue;
      if (!wasTouching(o))
        events_.push_back({Event::TriggerEnter, Ref<Collider2D>(c), Ref<Collider2D>(o), {}, {}});
      events_.push_back({Event::TriggerExit, Ref<Collider2D>(c), Ref<Collider2D>(o), {}, {}});
    }
    for (auto& r : before) {
      // A collider destroyed meanwhile reads as null and gets no exit. Those in "passed" had
      // theirs queued just above.
      Collider2D* o = r.get();
      if (o && !seen(now, o) && !seen(passed, o))
        events_.push_back({Event::TriggerExit, Ref<Collider2D>(c), r, {}, {}});
    }
    before.clear();
    // Only end-pose overlaps are kept. Storing "passed" too would send a second exit after the
    // next step.
    for (Collider2D* o : now) before.emplace_back(o);
  }
}

void PhysicsWorld::DeliverContacts() {
  // The queue is emptied before any callback runs. A handler that switches a collider off queues
  // new exits, and these wait for the next call instead of changing the list being walked.
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) continue;
    DeliverTo(a, e, true);
    // The first delivery may have destroyed or switched off the second side: check again.
    if (e.b.get() && e.a.get()) DeliverTo(b, e, false);
  }
}

// Tells one side about the event, from its own point of view, on its object and on the body's
// object if that is another one.
void PhysicsWorld::DeliverTo(Collider2D* self, const Event& e, bool selfIsA) {
  Collider2D* other = selfIsA ? e.b.get() : e.a.get();
  if (!other || !self->gameObject()) return;
  Collision2D col;
  if (e.kind == Event::CollisionEnter || e.kind == Event::CollisionExit) {
    col.collider = other;
    col.otherCollider = self;
    col.gameObject = other->gameObject();
    col.contacts = e.points;
    col.relativeVelocity = e.relativeVelocity;
    if (!selfIsA) {
      // Points are stored with normals from b towards a. For b they are turned round, so each
      // receiver sees normals from the other collider towards itself.
      for (auto& p : col.contacts) p.normal = -p.normal;
      col.relativeVelocity = -col.relativeVelocity;
    }
  }
  auto send = [&](GameObject* obj) {
    Ref<GameObject> keep(obj);
    // The size and the component are read anew on each turn, because a handler may add or remove
    // components. The loop ends if the object itself is gone.
    for (size_t i = 0; i < obj->components().size(); ++i) {
      if (!keep) return;
      Component* comp = obj->components()[i].get();
      if (!comp->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case Event::TriggerEnter: comp->OnTriggerEnter2D(other); break;
        case Event::TriggerExit: comp->OnTriggerExit2D(other); break;
        case Event::CollisionEnter: comp->OnCollisionEnter2D(col); break;
        case Event::CollisionExit: comp->OnCollisionExit2D(col); break;
      }
    }
  };
  GameObject* own = self->gameObject();
  send(own);
  Rigidbody2D* rb = self->builtOn_;
  // A collider on a child also reports to the object that carries the body; when both are the same
  // object it is told once.
  if (rb && rb->gameObject() != own && rb->gameObject()) send(rb->gameObject());
}

// Gives the first hit in search order, with fixtures before moving triggers. The order says
// nothing about depth or distance.
Collider2D* PhysicsWorld::OverlapPoint(Vec2 p, uint32_t layerMask) {
  auto all = OverlapPointAll(p, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 p, uint32_t layerMask) {
  // Changes made since the last step are applied first, so the answer fits the current transforms.
  Sync();
  struct Query : b2QueryCallback {
    b2Vec2 point;
    uint32_t mask;
    std::vector<Collider2D*> out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      // Returning true means "go on searching", also for fixtures that are skipped.
      if (!c || !((mask >> LayerOf(c)) & 1u)) return true;
      // A collider with several fixtures is listed once.
      if (std::find(out.begin(), out.end(), c) != out.end()) return true;
      if (f->TestPoint(point)) out.push_back(c);
      return true;
    }
  } q;
  q.point = ToB2(p);
  q.mask = layerMask;
  b2AABB box;
  // Box2D searches by box, so the point gets a tiny one; TestPoint then decides exactly.
  box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&q, box);
  struct TreeQuery {
    b2DynamicTree* tree;
    b2Vec2 point;
    uint32_t mask;
    std::vector<Collider2D*>* out;
    bool QueryCallback(int id) {
      auto* c = static_cast<Collider2D*>(tree->GetUserData(id));
      if (!c || !c->builtOn_ || !c->builtOn_->body() || !((mask >> LayerOf(c)) & 1u)) return true;
      if (std::find(out->begin(), out->end(), c) != out->end()) return true;
      const b2Transform& xf = c->builtOn_->body()->GetTransform();
      for (auto& s : c->detached_)
        if (s->TestPoint(xf, point)) {
          out->push_back(c);
          break;
        }
      return true;
    }
  } tq{triggerTree_.get(), q.point, layerMask, &q.out};
  // Triggers on moving bodies have no fixtures, so the world query cannot find them and their own
  // tree is asked as well.
  triggerTree_->Query(&tq, box);
  return q.out;
}

// ---------------------------------------------------------------------------------------------
// Rigidbody2D

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      gravityScale_(o.gravityScale_),
      mass_(o.mass_),
      linearDamping_(o.linearDamping_),
      angularDamping_(o.angularDamping_),
      fixedRotation_(o.fixedRotation_),
      continuous_(o.continuous_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
  if (world_ && body_) world_->world_->DestroyBody(body_);
  if (world_) world_->RemoveBody(this);
}

static b2BodyType ToB2Type(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
  }
}

void Rigidbody2D::OnEnable() {
  // Without a scene there is no world to join, and no body is made.
  if (!gameObject()->scene()) return;
  PhysicsWorld& w = gameObject()->scene()->physics();
  world_ = &w;
  // A body already listed keeps its place, so it is not entered twice.
  if (bodyIndex_ < 0) w.AddBody(this);
  b2BodyDef def;
  def.type = ToB2Type(type_);
  Vec3 p = transform().position();
  def.position = ToB2(p.xy());
  def.angle = transform().eulerAngles().z * kDeg2Rad;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.fixedRotation = fixedRotation_;
  def.bullet = continuous_;
  // Velocities set before the body existed, or saved by OnDisable, carry over into the new body.
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  body_ = w.world_->CreateBody(&def);
  syncedVersion_ = transform().version();
  // The next Step takes the pose at its start as the previous one, so the way from an older place
  // is not swept.
  hasPrev_ = false;
  ApplyMass();
  // Colliders here and below now move with this body. (A walk, not a list: a level build enables a
  // thousand bodies at once.)
  MarkCollidersBelow(gameObject());
}

// Walks the whole subtree. A collider without a body is marked in any case; one built on another
// body is marked only if this one is now the nearest above it.
void Rigidbody2D::MarkCollidersBelow(GameObject* o) {
  for (auto& comp : o->components())
    if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && !c->destroyed())
      if (c->builtOn_ == nullptr || c->attachedRigidbody() == this) c->MarkDirty();
  for (int i = 0; i < o->childCount(); ++i) MarkCollidersBelow(o->GetChild(i));
}

void Rigidbody2D::OnDisable() {
  if (!world_ || !body_) return;
  // Read while the body still exists, because the getters ask Box2D for the live values; OnEnable
  // starts from them again.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // A copy, since Unbuild removes each collider from attached_ while the loop runs.
  auto attached = attached_;
  for (Collider2D* c : attached) {
    world_->Unbuild(c, true);
    // The next Sync then builds the collider on a body further up or on a static one of its own.
    c->dirty_ = true;
  }
  // Only after Unbuild, which still needs the body to destroy the fixtures on it.
  world_->world_->DestroyBody(body_);
  body_ = nullptr;
  world_->RemoveBody(this);
}

// Gives the body exactly mass_, whatever its shapes weigh; densities only decide how that mass is
// spread. It has to run after each change of fixtures or type, because Box2D then computes the
// mass from the shapes.
void Rigidbody2D::ApplyMass() {
  if (!body_ || type_ != BodyType::Dynamic) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0) {
    // The inertia grows in step with the mass. Shapes weighing 4 with inertia 2 on a body of mass
    // 1 give an inertia of 0.5.
    md.I *= mass_ / md.mass;
  } else {
    md.center.SetZero();
    // Shapes without mass leave nothing to scale, so a small inertia in proportion to the mass
    // stands in and the body can still turn.
    md.I = mass_ * 0.1f;
  }
  md.mass = mass_;
  body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(BodyType t) {
  if (type_ == t) return;
  type_ = t;
  if (body_) {
    body_->SetType(ToB2Type(t));
    // SetType makes Box2D reset the mass, so ours is put back.
    ApplyMass();
    // Triggers move between Box2D and the sweep as the body starts or stops moving.
    for (Collider2D* c : attached_) c->MarkDirty();
  }
}
void Rigidbody2D::SetGravityScale(float g) {
  gravityScale_ = g;
  if (body_) {
    body_->SetGravityScale(g);
    body_->SetAwake(true);
  }
}
void Rigidbody2D::SetMass(float m) {
  // Zero and negative masses become a tiny positive one.
  mass_ = m > 0 ? m : 1e-4f;
  ApplyMass();
}
void Rigidbody2D::SetFixedRotation(bool on) {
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
  // Without a body the stored value answers; with one, Box2D's does, because the step changes it.
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x / k, v.y / k};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) {
    body_->SetLinearVelocity(ToB2(v));
    // Setting zero does not wake a sleeping body.
    if (v.x != 0 || v.y != 0) body_->SetAwake(true);
  }
}
float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float d) {
  angularVelocity_ = d;
  if (body_) body_->SetAngularVelocity(d * kDeg2Rad);
}
void Rigidbody2D::AddForce(Vec2 f, ForceMode mode) {
  // Without a body the push is lost; it is not kept for later.
  if (!body_) return;
  if (mode == ForceMode::Force)
    body_->ApplyForceToCenter(ToB2(f), true);
  else
    body_->ApplyLinearImpulseToCenter(ToB2(f), true);
}
void Rigidbody2D::AddTorque(float t) {
  // Torque holds a length squared, hence k twice, where a force takes it once.
  if (body_) body_->ApplyTorque(t * k * k, true);
}
// Only notes the target, in game units. The next Step moves the body there, and a later call
// before that replaces it.
void Rigidbody2D::MovePosition(Vec2 p) {
  moving_ = true;
  moveTarget_ = p;
}
void Rigidbody2D::MoveRotation(float degrees) {
  moving_ = true;
  if (!moveRotating_) {
    b2Vec2 pos = body_ ? body_->GetPosition() : b2Vec2(0, 0);
    if (!body_) return;
    moveTarget_ = {pos.x / k, pos.y / k};
  }
  moveRotating_ = true;
  moveAngle_ = degrees;
}
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

// ---------------------------------------------------------------------------------------------
// Colliders

Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      friction(o.friction),
      restitution(o.restitution),
      density(o.density),
      isTrigger_(o.isTrigger_),
      offset_(o.offset_) {}

Collider2D::~Collider2D() {
  for (b2Shape* sh : detached_) delete sh;
  if (world_) {
    if (!fixtures_.empty() && !world_->stepping_) {
      for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
      // ownStatic_ is set only while there are fixtures, because Build destroys a static body that
      // got none.
      if (ownStatic_) world_->world_->DestroyBody(ownStatic_);
    }
    for (int id : proxies_) world_->triggerTree_->DestroyProxy(id);
    std::erase(world_->sweepers_, this);
    if (registered_) world_->RemoveCollider(this);
  }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Starts at the collider's own object and goes up; the nearest enabled body that exists in Box2D
  // wins. A disabled one is passed over in favour of one higher up.
  for (GameObject* o = gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* r = dynamic_cast<Rigidbody2D*>(comp.get()); r && !r->destroyed() && r->isActiveAndEnabled() && r->body_)
        return r;
  return nullptr;
}

// Only leaves a mark; the rebuild comes with the next Sync, so several changes in a row cost one
// rebuild.
void Collider2D::MarkDirty() { dirty_ = true; }
void Collider2D::MarkReshaped() { reshape_ = true; }

void Collider2D::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  MarkDirty();
}
void Collider2D::SetOffset(Vec2 o) {
  offset_ = o;
  MarkReshaped();
}
void Collider2D::SetMaterial(float f, float r) {
  friction = f;
  restitution = r;
  // Friction and restitution were copied into the fixtures by Build, so new values need new
  // fixtures.
  MarkDirty();
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  // Must come before the loops, as it can replace the fixtures and shapes they walk over.
  if (world_) world_->Sync();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(p))) return true;
  if (builtOn_ && builtOn_->body())
    for (auto& s : detached_)
      if (s->TestPoint(builtOn_->body()->GetTransform(), ToB2(p))) return true;
  return false;
}

void Collider2D::OnEnable() {
  if (!gameObject()->scene()) return;
  PhysicsWorld& w = gameObject()->scene()->physics();
  world_ = &w;
  if (!registered_) w.AddCollider(this);
  // Building waits for Sync, by which time the bodies above may be enabled too, so the order in
  // which components are enabled does not matter.
  dirty_ = true;
}

void Collider2D::OnDisable() {
  if (!world_) return;
  // Reports the exits of all it touched, then leaves the list so that Sync no longer visits it.
  world_->Unbuild(this, true);
  world_->RemoveCollider(this);
}

void BoxCollider2D::SetSize(Vec2 s) {
  size_ = s;
  MarkReshaped();
}

void BoxCollider2D::BuildShapes(const Affine2& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  Vec2 h = size_ * 0.5f;
  Vec2 c = offset();
  std::array<Vec2, 4> pts{Vec2{c.x - h.x, c.y - h.y}, Vec2{c.x + h.x, c.y - h.y},
                          Vec2{c.x + h.x, c.y + h.y}, Vec2{c.x - h.x, c.y + h.y}};
  b2Vec2 v[4];
  for (int i = 0; i < 4; ++i) {
    // Each corner goes through the matrix on its own, so turned, scaled and skewed boxes come out
    // right.
    Vec2 p = m.Apply(pts[i]);
    v[i].Set(p.x, p.y);
  }
  // A mirrored box winds the other way round.
  float det = m.a * m.d - m.b * m.c;
  // Swapping corners 1 and 3 turns the order 0, 1, 2, 3 into 0, 3, 2, 1, which is
  // counter-clockwise again after mirroring.
  if (det < 0) std::swap(v[1], v[3]);
  // The determinant is the factor by which the matrix changes areas. A box flattened to almost
  // nothing gives no shape, as Box2D cannot build a polygon from it.
  float area = std::fabs(det) * size_.x * size_.y;
  if (area < 1e-8f) return;
  auto shape = std::make_unique<b2PolygonShape>();
  shape->Set(v, 4);
  out.push_back(std::move(shape));
}

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  MarkReshaped();
}

void CircleCollider2D::BuildShapes(const Affine2& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  Vec2 c = m.Apply(offset());
  // The larger axis scale sets the radius, as a circle cannot stretch.
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  // Scales of 2 and 3 with a radius of 0.5 give 1.5, before k, which is already part of the
  // matrix.
  float r = radius_ * std::max(sx, sy);
  if (r < 1e-5f) return;
  auto shape = std::make_unique<b2CircleShape>();
  shape->m_p.Set(c.x, c.y);
  shape->m_radius = r;
  out.push_back(std::move(shape));
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> pts) {
  points_ = std::move(pts);
  MarkReshaped();
}

// Cuts a simple polygon into triangles by ear clipping and returns indices into poly, three for
// each triangle. A polygon of n corners gives n - 2 of them; fewer than three points or no area
// gives none.
std::vector<int> Triangulate(const std::vector<Vec2>& poly) {
  std::vector<int> tris;
  int n = static_cast<int>(poly.size());
  if (n < 3) return tris;
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[(i + 1) % n];
    // Adds up twice the signed area, positive when counter-clockwise: the unit square gives 2.
    // Doubles limit the rounding when points lie far from the origin.
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (std::fabs(area) < 1e-12) return tris;
  std::vector<int> idx(n);
  // A clockwise outline is walked backwards, so that a positive cross product below means a convex
  // corner.
  for (int i = 0; i < n; ++i) idx[i] = area > 0 ? i : n - 1 - i;  // counter-clockwise
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  int guard = 0;
  // Each round removes a corner or stops, so the loop ends by itself well before the guard.
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross(a, b, c) <= 1e-12f) continue;  // reflex or flat
      bool inside = false;
      for (int j = 0; j < m && !inside; ++j) {
        int ip = idx[j];
        if (ip == ia || ip == ib || ip == ic) continue;
        Vec2 p = poly[ip];
        // Points on an edge count as inside, so an ear that only touches another corner is not
        // cut.
        inside = cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
      }
      if (inside) continue;
      // For the unit square the first ear is 3, 0, 1; corner 0 goes and 1, 2, 3 remain as the last
      // triangle.
      tris.insert(tris.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was found
  }
  if (idx.size() == 3) tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
  return tris;
}

void PolygonCollider2D::BuildShapes(const Affine2& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  // The points are transformed first and cut afterwards, so Triangulate sees the final winding and
  // a mirrored polygon needs no special case.
  for (Vec2 p : points_) pts.push_back(m.Apply(p + offset()));
  std::vector<int> tris = Triangulate(pts);
  // Box2D polygons are convex and limited in corners, so the outline becomes one shape per
  // triangle; Pair makes them act as one collider.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    b2Vec2 v[3];
    for (int j = 0; j < 3; ++j) v[j].Set(pts[tris[i + j]].x, pts[tris[i + j]].y);
    // Box2D refuses slivers (it merges points closer than half the linear slop).
    b2Vec2 e1 = v[1] - v[0], e2 = v[2] - v[0];
    // The cross product is twice the triangle's area. A dropped sliver leaves a gap too thin to
    // matter beside Box2D's own tolerance.
    if (std::fabs(b2Cross(e1, e2)) < 4 * b2_linearSlop * b2_linearSlop) continue;
    if (b2DistanceSquared(v[0], v[1]) < b2_linearSlop * b2_linearSlop ||
        b2DistanceSquared(v[1], v[2]) < b2_linearSlop * b2_linearSlop ||
        b2DistanceSquared(v[0], v[2]) < b2_linearSlop * b2_linearSlop)
      continue;
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v, 3);
    out.push_back(std::move(shape));
  }
}

}  // namespace eng
