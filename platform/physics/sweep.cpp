#include "platform/physics/sweep.h"

#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"

namespace eng {
using namespace physics_detail;

namespace {
constexpr float kCell = 0.6f;  // physics units: two blocks
inline int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
inline uint64_t CellKey(int x, int y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}
}  // namespace

std::vector<int>* StaticGridCells::Find(int x, int y) {
  if (x >= -kHalf && x < kHalf && y >= -kHalf && y < kHalf)
    return &dense[size_t(y + kHalf) * 2 * kHalf + size_t(x + kHalf)];
  auto it = far.find(CellKey(x, y));
  return it == far.end() ? nullptr : &it->second;
}

std::vector<int>& StaticGridCells::At(int x, int y) {
  if (x >= -kHalf && x < kHalf && y >= -kHalf && y < kHalf)
    return dense[size_t(y + kHalf) * 2 * kHalf + size_t(x + kHalf)];
  return far[CellKey(x, y)];
}

void PhysicsWorld::IndexAdd(Collider2D* c) {
  if (c->fixtures_.empty()) return;
  bool isStatic = c->fixtures_.front()->GetBody()->GetType() == b2_staticBody;
  c->indexedStatic_ = isStatic;
  for (b2Fixture* f : c->fixtures_) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    if (!isStatic) {
      if (c->indexIds_.empty()) movingIndexed_.push_back(c);
      c->indexIds_.push_back(movingTree_->CreateProxy(box, f));
      continue;
    }
    int id;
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
    e.handle = HandleOf(c);
    e.layer = LayerOf(c);
    e.minX = box.lowerBound.x;
    e.minY = box.lowerBound.y;
    e.maxX = box.upperBound.x;
    e.maxY = box.upperBound.y;
    e.cells.clear();
    IndexExact(e);
    int cx0 = CellOf(box.lowerBound.x), cx1 = CellOf(box.upperBound.x);
    int cy0 = CellOf(box.lowerBound.y), cy1 = CellOf(box.upperBound.y);
    e.big = (static_cast<int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1)) > 64;
    if (e.big) {
      bigEntries_.push_back(id);
    } else {
      for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) {
          cells_.At(x, y).push_back(id);
          e.cells.push_back(CellKey(x, y));
        }
    }
    c->indexIds_.push_back(id);
  }
}

void PhysicsWorld::IndexRemove(Collider2D* c) {
  if (!c->indexedStatic_ && !c->indexIds_.empty()) std::erase(movingIndexed_, c);
  for (int id : c->indexIds_) {
    if (!c->indexedStatic_) {
      movingTree_->DestroyProxy(id);
      continue;
    }
    GridEntry& e = grid_[id];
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
  for (Collider2D* c : movingIndexed_) {
    for (size_t i = 0; i < c->indexIds_.size() && i < c->fixtures_.size(); ++i) {
      b2Fixture* f = c->fixtures_[i];
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
      movingTree_->MoveProxy(c->indexIds_[i], box, f->GetBody()->GetLinearVelocity());
    }
  }
}

template <class F>
void PhysicsWorld::IndexQueryStatic(const b2AABB& box, F&& visit) {
  ++gridStamp_;
  auto test = [&](int id) {
    GridEntry& e = grid_[id];
    if (e.stamp == gridStamp_) return;
    e.stamp = gridStamp_;
    if (e.minX <= box.upperBound.x && e.maxX >= box.lowerBound.x && e.minY <= box.upperBound.y &&
        e.maxY >= box.lowerBound.y)
      visit(e);
  };
  for (int id : bigEntries_) test(id);
  int cx0 = CellOf(box.lowerBound.x), cx1 = CellOf(box.upperBound.x);
  int cy0 = CellOf(box.lowerBound.y), cy1 = CellOf(box.upperBound.y);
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
// ---------------------------------------------------------------------------------------------
// Exact sweeps of a moving circle or unrotated box against an unrotated box

namespace sweep {
namespace {

// The part of [0, 1] during which p + t d lies in the box [lo, hi] (edges included).
inline Span SlabSpan(double px, double py, double dx, double dy, double loX, double loY, double hiX, double hiY) {
  double t0 = 0, t1 = 1;
  const double p[2] = {px, py}, d[2] = {dx, dy}, lo[2] = {loX, loY}, hi[2] = {hiX, hiY};
  for (int i = 0; i < 2; ++i) {
    if (d[i] == 0) {
      if (p[i] < lo[i] || p[i] > hi[i]) return {};
      continue;
    }
    double a = (lo[i] - p[i]) / d[i], b = (hi[i] - p[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return {};
  }
  return {true, static_cast<float>(t0), static_cast<float>(t1)};
}

// The part of [0, 1] during which p + t d lies within r of the point c (the rim included).
inline Span DiscSpan(double px, double py, double dx, double dy, double cx, double cy, double r) {
  double mx = px - cx, my = py - cy;
  double a = dx * dx + dy * dy, b = mx * dx + my * dy, c = mx * mx + my * my - r * r;
  if (a == 0) return c <= 0 ? Span{true, 0, 1} : Span{};
  double disc = b * b - a * c;
  if (disc < 0) return {};
  double s = std::sqrt(disc);
  double t0 = std::max(0.0, (-b - s) / a), t1 = std::min(1.0, (-b + s) / a);
  if (t0 > t1) return {};
  return {true, static_cast<float>(t0), static_cast<float>(t1)};
}

inline void Merge(Span& into, const Span& s) {
  if (!s.hit) return;
  if (!into.hit) {
    into = s;
    return;
  }
  into.tIn = std::min(into.tIn, s.tIn);
  into.tOut = std::max(into.tOut, s.tOut);
}

}  // namespace

Span CircleBox(Vec2 from, Vec2 to, float radius, const Box& box) {
  const double px = from.x, py = from.y, dx = double(to.x) - from.x, dy = double(to.y) - from.y;
  const double r = radius;
  // The box grown by r with rounded corners is convex: the path meets it in one interval, the union
  // of its meetings with the two crossed rectangles and the four corner discs.
  Span all = SlabSpan(px, py, dx, dy, box.minX - r, box.minY - r, box.maxX + r, box.maxY + r);
  if (!all.hit) return {};
  // Entering and leaving the grown box across its faces (not at a corner) is entering and leaving
  // the rounded one: the common case, done.
  auto onFace = [&](double t) {
    double x = px + t * dx, y = py + t * dy;
    return (x >= box.minX && x <= box.maxX) || (y >= box.minY && y <= box.maxY);
  };
  if (onFace(all.tIn) && onFace(all.tOut)) return all;
  Span s = SlabSpan(px, py, dx, dy, box.minX - r, box.minY, box.maxX + r, box.maxY);
  Merge(s, SlabSpan(px, py, dx, dy, box.minX, box.minY - r, box.maxX, box.maxY + r));
  // Inside the grown box, the corner discs matter only where the path is outside both rectangles.
  if (!(s.hit && s.tIn <= all.tIn && s.tOut >= all.tOut)) {
    Merge(s, DiscSpan(px, py, dx, dy, box.minX, box.minY, r));
    Merge(s, DiscSpan(px, py, dx, dy, box.maxX, box.minY, r));
    Merge(s, DiscSpan(px, py, dx, dy, box.maxX, box.maxY, r));
    Merge(s, DiscSpan(px, py, dx, dy, box.minX, box.maxY, r));
  }
  return s;
}

Span BoxBox(Vec2 from, Vec2 to, Vec2 half, const Box& box) {
  return SlabSpan(from.x, from.y, double(to.x) - from.x, double(to.y) - from.y, double(box.minX) - half.x,
                  double(box.minY) - half.y, double(box.maxX) + half.x, double(box.maxY) + half.y);
}

bool CircleTouchesBox(Vec2 centre, float radius, const Box& box) {
  double dx = std::max({double(box.minX) - centre.x, 0.0, double(centre.x) - box.maxX});
  double dy = std::max({double(box.minY) - centre.y, 0.0, double(centre.y) - box.maxY});
  return dx * dx + dy * dy <= double(radius) * radius;
}

bool BoxTouchesBox(Vec2 centre, Vec2 half, const Box& box) {
  return centre.x + half.x >= box.minX && centre.x - half.x <= box.maxX && centre.y + half.y >= box.minY &&
         centre.y - half.y <= box.maxY;
}

}  // namespace sweep

namespace {

// The ids of the tree's leaves whose boxes overlap `box`, in `ids` (cleared first; its room is kept).
void TreeIdsIn(const b2DynamicTree& tree, const b2AABB& box, std::vector<int>& ids) {
  struct Collect {
    std::vector<int>* out;
    bool QueryCallback(int id) {
      out->push_back(id);
      return true;
    }
  } collect{&ids};
  ids.clear();
  tree.Query(&collect, box);
}

// Whether the polygon's corners under `xf` form a box with edges along the axes; its bounds (without
// Box2D's skin) in `out`.
bool AxisBox(const b2Shape* s, const b2Transform& xf, sweep::Box& out) {
  if (s->GetType() != b2Shape::e_polygon) return false;
  auto* poly = static_cast<const b2PolygonShape*>(s);
  if (poly->m_count != 4) return false;
  b2Vec2 v[4];
  for (int i = 0; i < 4; ++i) v[i] = b2Mul(xf, poly->m_vertices[i]);
  out = {v[0].x, v[0].y, v[0].x, v[0].y};
  for (int i = 0; i < 4; ++i) {
    b2Vec2 e = v[(i + 1) % 4] - v[i];
    float tol = 1e-6f * (std::fabs(e.x) + std::fabs(e.y));
    if (std::fabs(e.x) > tol && std::fabs(e.y) > tol) return false;
    out.minX = std::min(out.minX, v[i].x);
    out.minY = std::min(out.minY, v[i].y);
    out.maxX = std::max(out.maxX, v[i].x);
    out.maxY = std::max(out.maxY, v[i].y);
  }
  return true;
}

// Centre and radius of a circle holding the shape, in its own frame.
void Bounds(const b2Shape* s, b2Vec2& centre, float& radius) {
  if (s->GetType() == b2Shape::e_circle) {
    auto* c = static_cast<const b2CircleShape*>(s);
    centre = c->m_p;
    radius = c->m_radius;
    return;
  }
  auto* poly = static_cast<const b2PolygonShape*>(s);
  centre = poly->m_centroid;
  radius = 0;
  for (int i = 0; i < poly->m_count; ++i) radius = std::max(radius, (poly->m_vertices[i] - centre).Length());
  radius += poly->m_radius;
}

Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

void PhysicsWorld::IndexExact(StaticGridEntry& e) {
  sweep::Box b;
  e.exact = AxisBox(e.fixture->GetShape(), e.fixture->GetBody()->GetTransform(), b);
  e.core = b;
}

// ---------------------------------------------------------------------------------------------
// The trigger sweep: each moving trigger's shapes from their place after the previous step to their
// place now. Per shape, in three steps: gather what lies under the way, find when it was touched, then
// compare with what the trigger touched before and queue the enters and exits in the order they
// happened.

struct PhysicsWorld::SweepShape {
  Collider2D* c = nullptr;
  Rigidbody2D* rb = nullptr;
  const b2Shape* shape = nullptr;
  b2Transform xf0, xf1;
  float a0 = 0, a1 = 0;
  bool moved = false;
  b2AABB box1, box;  // where it stands now; the whole way
  int layer = 0;
  // The exact cases: a circle whose centre moves in a straight line, or a box that does not turn.
  enum Kind { Other, Circle, AxisBox } kind = Other;
  Vec2 from{}, to{}, half{};
  float radius = 0;
};

void PhysicsWorld::SweepGather(const SweepShape& s) {
  candidates_.clear();
  IndexQueryStatic(s.box, [&](const StaticGridEntry& e) {
    if (e.owner && e.owner != s.c) candidates_.push_back({e.owner, e.fixture, &e});
  });
  TreeIdsIn(*movingTree_, s.box, sweepIds_);
  for (int id : sweepIds_) {
    auto* f = static_cast<b2Fixture*>(movingTree_->GetUserData(id));
    Collider2D* o = ColliderOf(f);
    if (o && o != s.c) candidates_.push_back({o, f, nullptr});
  }
}

void PhysicsWorld::SweepTimeOfImpact(const SweepShape& s) {
  auto hitOf = [&](Collider2D* o) -> SweepHit* {
    for (SweepHit& h : hits_)
      if (h.other == o) return &h;
    return nullptr;
  };
  auto add = [&](Collider2D* o, const StaticGridEntry* grid, float tIn, float tOut, bool atEnd) {
    if (SweepHit* h = hitOf(o)) {
      h->tIn = std::min(h->tIn, tIn);
      h->tOut = std::max(h->tOut, tOut);
      h->atEnd = h->atEnd || atEnd;
    } else {
      hits_.push_back({o, grid ? grid->handle : HandleOf(o), tIn, tOut, atEnd});
    }
  };
  // Its hits' times are read only for the colliders it did not touch before the step, or no longer
  // touches at its end (SweepBookkeeping).
  auto touchedBefore = [&](const Collider2D* o) {
    for (const ColliderHandle& r : s.c->touching_)
      if (r.p == o && Live(r)) return true;
    return false;
  };
  for (const SweepCandidate& g : candidates_) {
    Collider2D* other = g.owner;
    if (SweepHit* h = hitOf(other); h && h->atEnd) continue;
    if (!Layers::Collides(s.layer, g.grid ? g.grid->layer : LayerOf(other))) continue;
    if (g.grid && g.grid->exact && s.kind != SweepShape::Other) {
      // A static unrotated box: in closed form.
      ++sweepCandidates_;
      const sweep::Box& b = g.grid->core;
      bool atEnd = s.kind == SweepShape::Circle ? sweep::CircleTouchesBox(s.to, s.radius, b)
                                                : sweep::BoxTouchesBox(s.to, s.half, b);
      if (!s.moved) {
        if (atEnd) add(other, g.grid, 0, 1, true);
        continue;
      }
      // Touched before the step and still at its end: no enter or exit, so when does not matter.
      if (atEnd && touchedBefore(other)) {
        add(other, g.grid, 0, 1, true);
        continue;
      }
      sweep::Span span = s.kind == SweepShape::Circle ? sweep::CircleBox(s.from, s.to, s.radius, b)
                                                      : sweep::BoxBox(s.from, s.to, s.half, b);
      if (atEnd)
        add(other, g.grid, span.hit ? span.tIn : 1.f, 1, true);
      else if (span.hit)
        add(other, g.grid, span.tIn, span.tOut, false);
      continue;
    }
    const b2Transform& gxf = g.fixture->GetBody()->GetTransform();
    const b2Shape* gshape = g.fixture->GetShape();
    b2AABB gbox;
    gshape->ComputeAABB(&gbox, gxf, 0);
    if (!b2TestOverlap(gbox, s.box)) continue;
    ++sweepCandidates_;
    if (b2TestOverlap(s.box1, gbox) && b2TestOverlap(s.shape, 0, gshape, 0, s.xf1, gxf)) {
      // Met where it stands now; when during the step is not worked out for these shapes.
      add(other, g.grid, g.grid && s.moved ? 0.f : 1.f, 1, true);
      continue;
    }
    if (!g.grid || !s.moved || hitOf(other)) continue;
    // A first cut: the shape's bounding circle along the way against the other's bounds grown by it.
    b2Vec2 centre;
    float radius;
    Bounds(s.shape, centre, radius);
    sweep::Box gb{gbox.lowerBound.x, gbox.lowerBound.y, gbox.upperBound.x, gbox.upperBound.y};
    if (!sweep::BoxBox(V(b2Mul(s.xf0, centre)), V(b2Mul(s.xf1, centre)), {radius, radius}, gb).hit) continue;
    b2TOIInput in;
    in.proxyA.Set(s.shape, 0);
    in.proxyB.Set(gshape, 0);
    in.sweepA.localCenter.SetZero();
    in.sweepA.c0 = s.xf0.p;
    in.sweepA.c = s.xf1.p;
    in.sweepA.a0 = s.a0;
    in.sweepA.a = s.a1;
    in.sweepA.alpha0 = 0;
    in.sweepB.localCenter.SetZero();
    in.sweepB.c0 = in.sweepB.c = gxf.p;
    in.sweepB.a0 = in.sweepB.a = gxf.q.GetAngle();
    in.sweepB.alpha0 = 0;
    in.tMax = 1;
    b2TOIOutput out;
    b2TimeOfImpact(&out, &in);
    if (out.state == b2TOIOutput::e_touching || out.state == b2TOIOutput::e_overlapped)
      add(other, g.grid, out.t, out.t, false);
  }

  // Other moving triggers, where they stand now (found at the step's end). The pair belongs to the
  // lower address.
  if (!(Layers::Mask(s.layer) & triggerLayers_)) return;
  TreeIdsIn(*triggerTree_, s.box1, sweepIds_);
  for (int id : sweepIds_) {
    auto* other = static_cast<Collider2D*>(triggerTree_->GetUserData(id));
    if (!other || other <= s.c || !other->builtOn_ || !other->builtOn_->simulated()) continue;
    if (SweepHit* h = hitOf(other); h && h->atEnd) continue;
    if (other->builtOn_ == s.rb || !Layers::Collides(s.layer, LayerOf(other))) continue;
    const b2Transform oxf = Pose(*other->builtOn_);
    for (auto& os : other->detached_)
      if (b2TestOverlap(s.shape, 0, os, 0, s.xf1, oxf)) {
        add(other, nullptr, 1, 1, true);
        break;
      }
  }
}

void PhysicsWorld::SweepBookkeeping(Collider2D* c) {
  auto& before = c->touching_;
  auto hitOf = [&](const Collider2D* o) -> const SweepHit* {
    for (const SweepHit& h : hits_)
      if (h.other == o) return &h;
    return nullptr;
  };
  auto wasTouching = [&](const Collider2D* o) {
    for (auto& r : before)
      if (r.p == o && Live(r)) return true;
    return false;
  };
  // Each enter and exit at the moment of the step it happened. At the same moment the exits come
  // first (leaving one block as it touches the next), except the exit of a collider only grazed at
  // that moment, which follows its own enter; otherwise in the order found.
  pendingEvents_.clear();
  for (auto& r : before) {
    Collider2D* o = Live(r);
    if (!o) continue;
    const SweepHit* h = hitOf(o);
    if (!h)
      pendingEvents_.push_back({0.f, 0, r});
    else if (!h->atEnd)
      pendingEvents_.push_back({h->tOut, 0, r});
  }
  for (const SweepHit& h : hits_) {
    if (wasTouching(h.other)) continue;
    pendingEvents_.push_back({h.tIn, 1, h.handle});
    if (!h.atEnd) pendingEvents_.push_back({h.tOut, h.tOut > h.tIn ? 0 : 2, h.handle});
  }
  // A handful each: sorted in place, keeping the order found among equals.
  auto before_ = [](const PendingEvent& a, const PendingEvent& b) {
    return a.t < b.t || (a.t == b.t && a.rank < b.rank);
  };
  for (size_t i = 1; i < pendingEvents_.size(); ++i)
    for (size_t j = i; j > 0 && before_(pendingEvents_[j], pendingEvents_[j - 1]); --j)
      std::swap(pendingEvents_[j], pendingEvents_[j - 1]);
  const ColliderHandle self = HandleOf(c);
  for (const PendingEvent& p : pendingEvents_)
    QueueEvent(events_, p.rank == 1 ? Event::TriggerEnter : Event::TriggerExit, self, p.other);
  // What it touches now: those it still touches keep their references, new ones are added.
  std::erase_if(before, [&](const ColliderHandle& r) {
    Collider2D* o = Live(r);
    const SweepHit* h = o ? hitOf(o) : nullptr;
    if (h && h->atEnd) return false;
    if (o) --o->touchedBy_;
    return true;
  });
  size_t kept = before.size();
  for (const SweepHit& h : hits_) {
    if (!h.atEnd) continue;
    bool had = false;
    for (size_t i = 0; i < kept && !had; ++i) had = before[i].p == h.other && Live(before[i]);
    if (had) continue;
    before.push_back(h.handle);
    ++h.other->touchedBy_;
  }
}

void PhysicsWorld::RefreshTriggerTree() {
  if (!triggerTreeStale_) return;
  triggerTreeStale_ = false;
  for (Collider2D* c : sweepers_) {
    if (!c->builtOn_ || !c->builtOn_->simulated()) continue;
    const b2Transform xf = Pose(*c->builtOn_);
    for (size_t si = 0; si < c->detached_.size() && si < c->proxies_.size(); ++si) {
      b2AABB box;
      c->detached_[si]->ComputeAABB(&box, xf, 0);
      triggerTree_->MoveProxy(c->proxies_[si], box, b2Vec2_zero);
    }
  }
}

void PhysicsWorld::SweepTriggers() {
  sweepCandidates_ = 0;
  sweptTriggers_ = 0;
  // Layers that hold moving triggers: a trigger whose layer touches none of them skips that search,
  // and when no trigger can meet another the trigger index is brought up to date only when asked.
  triggerLayers_ = 0;
  for (Collider2D* c : sweepers_) triggerLayers_ |= 1u << LayerOf(c);
  bool triggersMeet = false;
  for (Collider2D* c : sweepers_)
    if (Layers::Mask(LayerOf(c)) & triggerLayers_) {
      triggersMeet = true;
      break;
    }
  if (!triggersMeet) triggerLayers_ = 0;

  SweepShape s;
  for (size_t ci = 0; ci < sweepers_.size(); ++ci) {
    Collider2D* c = sweepers_[ci];
    if (c->detached_.empty() || !c->builtOn_ || !c->builtOn_->simulated()) continue;
    Rigidbody2D* rb = c->builtOn_;
    ++sweptTriggers_;
    s.c = c;
    s.rb = rb;
    s.xf1 = Pose(*rb);
    s.xf0 = s.xf1;
    if (rb->hasPrev_) s.xf0.Set({rb->prevX_, rb->prevY_}, rb->prevAngle_);
    s.a0 = s.xf0.q.GetAngle();
    s.a1 = s.xf1.q.GetAngle();
    while (s.a1 - s.a0 > b2_pi) s.a1 -= 2 * b2_pi;  // the short way round
    while (s.a1 - s.a0 < -b2_pi) s.a1 += 2 * b2_pi;
    bool turned = std::fabs(s.a1 - s.a0) > 1e-6f;
    s.moved = b2DistanceSquared(s.xf0.p, s.xf1.p) > 1e-12f || turned;
    s.layer = LayerOf(c);
    hits_.clear();
    for (size_t si = 0; si < c->detached_.size(); ++si) {
      s.shape = c->detached_[si];
      b2AABB box0;
      s.shape->ComputeAABB(&box0, s.xf0, 0);
      s.shape->ComputeAABB(&s.box1, s.xf1, 0);
      s.box.Combine(box0, s.box1);
      if (triggersMeet) triggerTree_->MoveProxy(c->proxies_[si], s.box1, s.xf1.p - s.xf0.p);
      s.kind = SweepShape::Other;
      if (s.shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(s.shape);
        if (!turned || circle->m_p.LengthSquared() == 0) {
          s.kind = SweepShape::Circle;
          s.from = V(b2Mul(s.xf0, circle->m_p));
          s.to = V(b2Mul(s.xf1, circle->m_p));
          s.radius = circle->m_radius;
        }
      } else if (sweep::Box b0; !turned && AxisBox(s.shape, s.xf1, b0)) {
        s.kind = SweepShape::AxisBox;
        s.half = {(b0.maxX - b0.minX) * 0.5f, (b0.maxY - b0.minY) * 0.5f};
        s.to = {(b0.minX + b0.maxX) * 0.5f, (b0.minY + b0.maxY) * 0.5f};
        s.from = V(s.xf0.p - s.xf1.p + b2Vec2(s.to.x, s.to.y));
      }
      SweepGather(s);
      SweepTimeOfImpact(s);
    }
    SweepBookkeeping(c);
  }
  if (!triggersMeet) triggerTreeStale_ = true;
}

}  // namespace eng
