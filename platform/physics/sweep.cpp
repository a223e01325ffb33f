#include "platform/physics/sweep.h"

#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_time_of_impact.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/physics/internal.h"

namespace eng {
using namespace physics_detail;

namespace {
constexpr float kCell = 0.6f;  // physics units: two blocks
// floor(v / kCell) as a whole number (the cast rounds towards zero; one less below zero).
inline int CellOf(float v) {
  const float q = v / kCell;
  const int i = static_cast<int>(q);
  return q < static_cast<float>(i) ? i - 1 : i;
}
// Which of a group's lanes hold an entry whose bounds overlap the query's box and that the query
// takes in the cell (x, y): the first of the entry's cells within the query's, whose first cell is
// (qx, qy). The four lanes at once; bit k for lane k.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
inline unsigned LanesTaken(const GridLanes& g, const b2AABB& q, int32_t qx, int32_t qy, int32_t x, int32_t y) {
  Float4 minX, minY, maxX, maxY;
  Int4 cx0, cy0;
  std::memcpy(&minX, g.minX, sizeof minX);
  std::memcpy(&minY, g.minY, sizeof minY);
  std::memcpy(&maxX, g.maxX, sizeof maxX);
  std::memcpy(&maxY, g.maxY, sizeof maxY);
  std::memcpy(&cx0, g.cx0, sizeof cx0);
  std::memcpy(&cy0, g.cy0, sizeof cy0);
  const Int4 vqx = {qx, qx, qx, qx}, vqy = {qy, qy, qy, qy}, vx = {x, x, x, x}, vy = {y, y, y, y};
  const Int4 rightOf = cx0 > vqx, above = cy0 > vqy;
  const Int4 firstX = (cx0 & rightOf) | (vqx & ~rightOf), firstY = (cy0 & above) | (vqy & ~above);
  const Int4 in = (minX <= q.upperBound.x) & (maxX >= q.lowerBound.x) & (minY <= q.upperBound.y) &
                  (maxY >= q.lowerBound.y) & (firstX == vx) & (firstY == vy);
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_ps((__m128)in));
#else
  return unsigned(in[0] & 1) | unsigned(in[1] & 2) | unsigned(in[2] & 4) | unsigned(in[3] & 8);
#endif
}
// A layer as a bit of a layer mask (Layers::Mask); none for a layer outside 0 to 31.
inline uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
}  // namespace

namespace {
void FreeLane(GridLanes& g, uint32_t k) {
  g.minX[k] = g.minY[k] = std::numeric_limits<float>::infinity();
  g.maxX[k] = g.maxY[k] = -std::numeric_limits<float>::infinity();
  g.cx0[k] = g.cy0[k] = 0;
  g.id[k] = -1;
}
void CopyLane(GridLanes& to, uint32_t k, const GridLanes& from, uint32_t l) {
  to.minX[k] = from.minX[l];
  to.minY[k] = from.minY[l];
  to.maxX[k] = from.maxX[l];
  to.maxY[k] = from.maxY[l];
  to.cx0[k] = from.cx0[l];
  to.cy0[k] = from.cy0[l];
  to.id[k] = from.id[l];
}
}  // namespace

void GridLaneCell::Add(const StaticGridEntry& e, int32_t id) {
  const uint32_t lane = count % 4;
  if (lane == 0) {
    GridLanes& g = groups.emplace_back();
    for (uint32_t k = 0; k < 4; ++k) FreeLane(g, k);
  }
  GridLanes& g = groups.back();
  g.minX[lane] = e.minX;
  g.minY[lane] = e.minY;
  g.maxX[lane] = e.maxX;
  g.maxY[lane] = e.maxY;
  g.cx0[lane] = e.cx0;
  g.cy0[lane] = e.cy0;
  g.id[lane] = id;
  ++count;
}

void GridLaneCell::Remove(int32_t id) {
  uint32_t i = 0;
  while (i < count && groups[i / 4].id[i % 4] != id) ++i;
  if (i == count) return;
  // Those after it move up one lane, keeping their order.
  for (; i + 1 < count; ++i) CopyLane(groups[i / 4], i % 4, groups[(i + 1) / 4], (i + 1) % 4);
  FreeLane(groups[i / 4], i % 4);
  if (i % 4 == 0) groups.pop_back();
  --count;
}

void PhysicsWorld::IndexAdd(Collider2D* c) {
  if (c->fixtures_.empty()) return;
  bool isStatic = c->fixtures_.front()->GetBody()->GetType() == b2_staticBody;
  c->indexedStatic_ = isStatic;
  // Every fixture of a static collider is an entry: one fixture, the owner's only entry.
  const bool single = c->fixtures_.size() == 1;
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
    e.layerBit = LayerBit(e.layer);
    e.listen = ListenOf(c);
    e.listenEpoch = GameObject::listenerEpoch();
    e.minX = box.lowerBound.x;
    e.minY = box.lowerBound.y;
    e.maxX = box.upperBound.x;
    e.maxY = box.upperBound.y;
    IndexExact(e);
    e.cx0 = CellOf(box.lowerBound.x);
    e.cx1 = CellOf(box.upperBound.x);
    e.cy0 = CellOf(box.lowerBound.y);
    e.cy1 = CellOf(box.upperBound.y);
    e.big = (static_cast<int64_t>(e.cx1 - e.cx0 + 1) * (e.cy1 - e.cy0 + 1)) > 64;
    e.single = single;
    if (e.big) {
      bigEntries_.push_back(id);
    } else {
      for (int y = e.cy0; y <= e.cy1; ++y)
        for (int x = e.cx0; x <= e.cx1; ++x) cells_.At(x, y).Add(e, id);
    }
    c->indexIds_.push_back(id);
  }
}

void PhysicsWorld::IndexSetLayer(Collider2D* c, int layer) {
  if (!c->indexedStatic_) return;
  for (int id : c->indexIds_) {
    grid_[id].layer = layer;
    grid_[id].layerBit = LayerBit(layer);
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
    if (e.big) {
      std::erase(bigEntries_, id);
    } else {
      for (int y = e.cy0; y <= e.cy1; ++y)
        for (int x = e.cx0; x <= e.cx1; ++x)
          if (GridLaneCell* cell = cells_.Find(x, y)) cell->Remove(id);
    }
    // The slot is reused by the next collider added.
    e.fixture = nullptr;
    e.owner = nullptr;
    e.big = false;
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

// The static entries whose bounds overlap `box`, each once: the large ones first, then cell by cell,
// rows upwards and each row left to right, an entry in the first of its cells the query reaches, in
// the order the entries came into that cell (or, for a query wider than the whole index, every entry
// in the order of the index).
template <class F>
void PhysicsWorld::IndexQueryStatic(const b2AABB& box, F&& visit) {
  const float qx0 = box.lowerBound.x, qy0 = box.lowerBound.y, qx1 = box.upperBound.x, qy1 = box.upperBound.y;
  for (int id : bigEntries_) {
    const GridEntry& e = grid_[id];
    if (e.minX <= qx1 && e.maxX >= qx0 && e.minY <= qy1 && e.maxY >= qy0) visit(grid_[id]);
  }
  const int cx0 = CellOf(qx0), cx1 = CellOf(qx1), cy0 = CellOf(qy0), cy1 = CellOf(qy1);
  if (static_cast<int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > static_cast<int64_t>(grid_.size())) {
    // A long jump: testing every entry is cheaper than walking the cells.
    for (size_t id = 0; id < grid_.size(); ++id) {
      GridEntry& e = grid_[id];
      if (e.fixture && !e.big && e.minX <= qx1 && e.maxX >= qx0 && e.minY <= qy1 && e.maxY >= qy0) visit(e);
    }
    return;
  }
  // The finds first, then the visits.
  size_t n = 0;
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x)
      if (const GridLaneCell* cell = cells_.Find(x, y)) {
        if (queryFound_.size() < n + 4 * cell->groups.size()) queryFound_.resize(2 * (n + 4 * cell->groups.size()));
        int32_t* out = queryFound_.data();
        for (const GridLanes& g : cell->groups) {
          // The four ids written, each kept or overwritten by the next as its lane says.
          const unsigned in = LanesTaken(g, box, cx0, cy0, x, y);
          out[n] = g.id[0];
          n += in & 1u;
          out[n] = g.id[1];
          n += (in >> 1) & 1u;
          out[n] = g.id[2];
          n += (in >> 2) & 1u;
          out[n] = g.id[3];
          n += (in >> 3) & 1u;
        }
      }
  const int32_t* ids = queryFound_.data();
  for (size_t i = 0; i < n; ++i) visit(grid_[ids[i]]);
}

// ---------------------------------------------------------------------------------------------
// Exact sweeps of a moving circle or unrotated box against an unrotated box

namespace sweep {
namespace {

// Narrows [t0, t1] to the times when p + t d lies within [lo, hi] along one axis; false when none
// is left.
inline bool Clip(double p, double d, double lo, double hi, double& t0, double& t1) {
  if (d == 0) return !(p < lo || p > hi);
  double a = (lo - p) / d, b = (hi - p) / d;
  if (a > b) std::swap(a, b);
  t0 = std::max(t0, a);
  t1 = std::min(t1, b);
  return !(t0 > t1);
}

// The part of [0, 1] during which p + t d lies in the box [lo, hi] (edges included): the x slab's
// crossings, then the y slab's.
inline Span SlabSpan(double px, double py, double dx, double dy, double loX, double loY, double hiX, double hiY) {
  double t0 = 0, t1 = 1;
  if (dx != 0 && dy != 0) {
    // A way along neither axis: the four crossings first, each independent of the others, then the
    // same steps in the same order as Clip's (an empty x part leaves the whole empty, so the test
    // after it can wait for the y part).
    double ax = (loX - px) / dx, bx = (hiX - px) / dx, ay = (loY - py) / dy, by = (hiY - py) / dy;
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    t0 = std::max(std::max(t0, ax), ay);
    t1 = std::min(std::min(t1, bx), by);
    if (t0 > t1) return {};
    return {true, static_cast<float>(t0), static_cast<float>(t1)};
  }
  if (!Clip(px, dx, loX, hiX, t0, t1) || !Clip(py, dy, loY, hiY, t0, t1)) return {};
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

// CircleBox, written into its callers in this file: what it finds stays in registers rather than
// coming back through memory (a miss's two stores read as one load stalled the step's commonest
// test).
[[gnu::always_inline]] inline Span CircleBoxInline(const Way& way, double r, const Box& box) {
  const double px = way.px, py = way.py, dx = way.dx, dy = way.dy;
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

}  // namespace

Way WayOf(Vec2 from, Vec2 to) { return {from.x, from.y, double(to.x) - from.x, double(to.y) - from.y}; }

Span CircleBox(Vec2 from, Vec2 to, float radius, const Box& box) { return CircleBox(WayOf(from, to), radius, box); }

Span CircleBox(const Way& way, double r, const Box& box) { return CircleBoxInline(way, r, box); }

Span BoxBox(Vec2 from, Vec2 to, Vec2 half, const Box& box) {
  return SlabSpan(from.x, from.y, double(to.x) - from.x, double(to.y) - from.y, double(box.minX) - half.x,
                  double(box.minY) - half.y, double(box.maxX) + half.x, double(box.maxY) + half.y);
}

bool CircleTouchesBox(Vec2 centre, float radius, const Box& box) {
  // How far the centre lies outside the box along each axis (0 inside).
  auto outside = [](double lo, double c, double hi) {
    double d = lo - c;
    if (d < 0) d = 0;
    if (d < c - hi) d = c - hi;
    return d;
  };
  const double dx = outside(box.minX, centre.x, box.maxX), dy = outside(box.minY, centre.y, box.maxY);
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

// A circle's bounds as Box2D's b2CircleShape::ComputeAABB works them out, the same operations in the
// same order, without the call through the shape's table.
inline void CircleBounds(b2Vec2 centre, float radius, const b2Transform& xf, b2AABB& out) {
  const b2Vec2 p = xf.p + b2Mul(xf.q, centre);
  out.lowerBound.Set(p.x - radius, p.y - radius);
  out.upperBound.Set(p.x + radius, p.y + radius);
}

}  // namespace

void PhysicsWorld::IndexExact(StaticGridEntry& e) {
  sweep::Box b;
  e.exact = AxisBox(e.fixture->GetShape(), e.fixture->GetBody()->GetTransform(), b);
  e.core = b;
}

// ---------------------------------------------------------------------------------------------
// The trigger sweep: each moving trigger's shapes from their place after the previous step to their
// place now. Per shape, what lies under the way is found and, as it is found, when it was touched;
// then what the trigger touched before is compared with what it touches now, and the enters and
// exits are queued in the order they happened.

struct PhysicsWorld::SweepShape {
  Collider2D* c = nullptr;
  Rigidbody2D* rb = nullptr;
  const b2Shape* shape = nullptr;
  b2Transform xf0, xf1;
  float a0 = 0, a1 = 0;
  bool moved = false;
  b2AABB box1, box;  // where it stands now; the whole way
  int layer = 0;
  uint32_t meets = 0;    // the layers it meets (Layers::Mask)
  bool alone = false;    // its collider's only shape
  bool allLive = false;  // everything its collider touched after the last step is still there
  // The exact cases: a circle whose centre moves in a straight line, or a box that does not turn.
  enum Kind { Other, Circle, AxisBox } kind = Other;
  Vec2 from{}, to{}, half{};
  float radius = 0;
  sweep::Way way;  // from `from` to `to`, in double precision (circles)
  double r = 0;    // the radius, likewise
  // For passing over boxes the circle cannot reach: the way's length, and its reach (the radius
  // and a margin far above rounding and far below any distance that matters) in units of it.
  double length = 0, reach = 0;
  // What its collider touched after the last step, each as one number (slot, then generation) in a
  // fixed row, so that finding one is the same few comparisons whatever is met; the list itself
  // when it is longer than the row.
  static constexpr size_t kTouchRow = 8;
  uint64_t touchRow[kTouchRow];
  const std::vector<ColliderHandle>* touching = nullptr;
  static uint64_t Key(uint32_t slot, uint32_t gen) { return (uint64_t(slot) << 32) | gen; }
  void NoteTouching(const std::vector<ColliderHandle>& t) {
    touching = &t;
    for (size_t i = 0; i < kTouchRow; ++i) touchRow[i] = i < t.size() ? Key(t[i].slot, t[i].gen) : ~uint64_t{0};
  }
  int32_t BeforeIndex(uint32_t slot, uint32_t gen) const {
    if (touching->size() > kTouchRow) {
      for (size_t i = 0; i < touching->size(); ++i)
        if ((*touching)[i].slot == slot && (*touching)[i].gen == gen) return static_cast<int32_t>(i);
      return -1;
    }
    const uint64_t k = Key(slot, gen);
    int32_t at = -1;
    for (size_t i = 0; i < kTouchRow; ++i) at = touchRow[i] == k ? static_cast<int32_t>(i) : at;
    return at;
  }
};

namespace {
// Whether a circle's way stays clear of a box, across or along it (it then meets nothing within it).
// `length` is the way's length, `reach` the circle's radius and a margin in units of it (SweepShape).
inline bool WayClearOf(const sweep::Way& way, double length, double reach, const sweep::Box& b) {
  const double hx = (double(b.maxX) - b.minX) * 0.5, hy = (double(b.maxY) - b.minY) * 0.5;
  const double cx = (double(b.minX) + b.maxX) * 0.5 - way.px, cy = (double(b.minY) + b.maxY) * 0.5 - way.py;
  const double dx = way.dx, dy = way.dy;
  const double across = std::fabs(dx * cy - dy * cx) - (std::fabs(dy) * hx + std::fabs(dx) * hy);
  const double along = dx * cx + dy * cy, extent = std::fabs(dx) * hx + std::fabs(dy) * hy;
  // Worked out whole and put together without a branch on each part.
  return (length > 0) & ((across > reach) | (along - extent > length * length + reach) | (along + extent < -reach));
}
}  // namespace

PhysicsWorld::SweepHit* PhysicsWorld::HitOf(const Collider2D* o) {
  for (SweepHit& h : hits_)
    if (h.handle.p == o) return &h;
  return nullptr;
}

void PhysicsWorld::AddHit(Collider2D* o, const StaticGridEntry* grid, float tIn, float tOut, bool atEnd, bool merge) {
  if (SweepHit* h = merge ? HitOf(o) : nullptr) {
    h->tIn = std::min(h->tIn, tIn);
    h->tOut = std::max(h->tOut, tOut);
    h->atEnd = h->atEnd || atEnd;
    return;
  }
  if (grid) {
    // What the entry noted of who listens, read again once a listener has been given since.
    auto& e = const_cast<StaticGridEntry&>(*grid);
    if (e.listenEpoch != GameObject::listenerEpoch()) {
      e.listen = ListenOf(o);
      e.listenEpoch = GameObject::listenerEpoch();
    }
    hits_.push_back({grid->handle, tIn, tOut, BeforeIndex(grid->handle), atEnd, e.listen});
  } else {
    const ColliderHandle h = HandleOf(o);
    hits_.push_back({h, tIn, tOut, BeforeIndex(h), atEnd, ListenOf(o)});
  }
}

int32_t PhysicsWorld::BeforeIndex(const ColliderHandle& h) const {
  const std::vector<ColliderHandle>& t = *sweepTouching_;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].slot == h.slot && t[i].gen == h.gen) return static_cast<int32_t>(i);  // the same collider, there
  return -1;
}

bool PhysicsWorld::TouchedBefore(const SweepShape& s, const Collider2D* o) const {
  for (const ColliderHandle& r : s.c->touching_)
    if (r.p == o && (s.allLive || Live(r))) return true;
  return false;
}

// One static unrotated box against an exact shape, in closed form. `merge`: the owner may have been
// met already this step (several entries or shapes).
void PhysicsWorld::SweepExact(const SweepShape& s, const StaticGridEntry& g, bool merge) {
  ++sweepCandidates_;
  const sweep::Box& b = g.core;
  const bool atEnd =
      s.kind == SweepShape::Circle ? sweep::CircleTouchesBox(s.to, s.radius, b) : sweep::BoxTouchesBox(s.to, s.half, b);
  if (!s.moved) {
    if (atEnd) AddHit(g.owner, &g, 0, 1, true, merge);
    return;
  }
  // Its hits' times are read only for the colliders it did not touch before the step, or no longer
  // touches at its end (SweepBookkeeping): touched before and still at the end, no enter or exit
  // comes of it, so when does not matter.
  if (atEnd && TouchedBefore(s, g.owner)) {
    AddHit(g.owner, &g, 0, 1, true, merge);
    return;
  }
  // A circle's way that stays clear of the box, across or along it, meets nothing: no need to work
  // out where.
  if (s.kind == SweepShape::Circle && !atEnd && WayClearOf(s.way, s.length, s.reach, b)) return;
  const sweep::Span span =
      s.kind == SweepShape::Circle ? sweep::CircleBox(s.way, s.r, b) : sweep::BoxBox(s.from, s.to, s.half, b);
  if (atEnd)
    AddHit(g.owner, &g, span.hit ? span.tIn : 1.f, 1, true, merge);
  else if (span.hit)
    AddHit(g.owner, &g, span.tIn, span.tOut, false, merge);
}

// Any other shape or fixture: Box2D's overlap test where the shape stands now, its time of impact on
// the way there.
void PhysicsWorld::SweepGeneral(const SweepShape& s, Collider2D* other, b2Fixture* fixture,
                                const StaticGridEntry* grid) {
  const b2Transform& gxf = fixture->GetBody()->GetTransform();
  const b2Shape* gshape = fixture->GetShape();
  b2AABB gbox;
  gshape->ComputeAABB(&gbox, gxf, 0);
  if (!b2TestOverlap(gbox, s.box)) return;
  ++sweepCandidates_;
  if (b2TestOverlap(s.box1, gbox) && b2TestOverlap(s.shape, 0, gshape, 0, s.xf1, gxf)) {
    // Met where it stands now; when during the step is not worked out for these shapes.
    AddHit(other, grid, grid && s.moved ? 0.f : 1.f, 1, true);
    return;
  }
  if (!grid || !s.moved || HitOf(other)) return;
  // A first cut: the shape's bounding circle along the way against the other's bounds grown by it.
  b2Vec2 centre;
  float radius;
  Bounds(s.shape, centre, radius);
  sweep::Box gb{gbox.lowerBound.x, gbox.lowerBound.y, gbox.upperBound.x, gbox.upperBound.y};
  if (!sweep::BoxBox(V(b2Mul(s.xf0, centre)), V(b2Mul(s.xf1, centre)), {radius, radius}, gb).hit) return;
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
    AddHit(other, grid, out.t, out.t, false);
}

// A moving circle against a plain entry (an unrotated box, its owner's only entry): false when they do
// not meet; else when during the step it touched the box, and whether it still does at the end. Its
// times are worked out only for a box it did not touch before the step, or no longer touches at its
// end (SweepBookkeeping): touched before and still at the end, no enter or exit comes of it.
inline bool PhysicsWorld::CircleMeetsPlain(const SweepShape& s, const sweep::Box& b, uint32_t slot, uint32_t gen,
                                           SweepTimes& out) const {
  out.atEnd = sweep::CircleTouchesBox(s.to, s.radius, b);
  out.tIn = 0;
  out.tOut = 1;
  // Where the owner stands in what the trigger touched after the last step (the same generation:
  // the owner, still there), if it does.
  out.before = s.BeforeIndex(slot, gen);
  // Touched before and still at the end, or a way clear of it: nothing to work out.
  const bool touchedStill = out.atEnd & (out.before >= 0);
  const bool clear = !out.atEnd & WayClearOf(s.way, s.length, s.reach, b);
  if (touchedStill | clear) return touchedStill;
  const sweep::Span span = sweep::CircleBoxInline(s.way, s.r, b);
  if (out.atEnd) {
    out.tIn = span.hit ? span.tIn : 1.f;
    return true;
  }
  out.tIn = span.tIn;
  out.tOut = span.tOut;
  return span.hit;
}

inline void PhysicsWorld::AddPlainHit(const StaticGridEntry& e, const SweepTimes& t, uint32_t epoch) {
  auto& g = const_cast<StaticGridEntry&>(e);
  if (g.listenEpoch != epoch) {
    g.listen = ListenOf(g.owner);
    g.listenEpoch = epoch;
  }
  hits_.push_back({g.handle, t.tIn, t.tOut, t.before, t.atEnd, g.listen});
}

// What lies under the shape's way, in the order found: the static grid's entries, then the fixtures
// of moving bodies, then (when triggers meet) the other moving triggers where they stand now.
void PhysicsWorld::SweepShapeAlong(const SweepShape& s) {
  const bool exactShape = s.kind != SweepShape::Other;
  const bool circle = s.kind == SweepShape::Circle && s.moved;
  const uint32_t epoch = GameObject::listenerEpoch();
  IndexQueryStatic(s.box, [&](const StaticGridEntry& e) {
    Collider2D* other = e.owner;
    if (!other || other == s.c) return;
    if (!(s.meets & e.layerBit)) return;
    // A block's only entry met by a trigger's only shape cannot have been met before in this step.
    const bool merge = !(s.alone && e.single);
    if (!merge && e.exact && circle) {
      // The common case: a moving circle and a block.
      ++sweepCandidates_;
      SweepTimes t;
      if (CircleMeetsPlain(s, e.core, e.handle.slot, e.handle.gen, t)) AddPlainHit(e, t, epoch);
      return;
    }
    if (merge)
      if (SweepHit* h = HitOf(other); h && h->atEnd) return;
    if (e.exact && exactShape)
      SweepExact(s, e, merge);
    else
      SweepGeneral(s, other, e.fixture, &e);
  });
  if (!movingIndexed_.empty()) {
    TreeIdsIn(*movingTree_, s.box, sweepIds_);
    for (int id : sweepIds_) {
      auto* f = static_cast<b2Fixture*>(movingTree_->GetUserData(id));
      Collider2D* other = ColliderOf(f);
      if (!other || other == s.c) continue;
      if (SweepHit* h = HitOf(other); h && h->atEnd) continue;
      if (!Layers::Collides(s.layer, LayerOf(other))) continue;
      SweepGeneral(s, other, f, nullptr);
    }
  }
  // Other moving triggers, where they stand now (found at the step's end). The pair belongs to the
  // one made first.
  if (!(s.meets & triggerLayers_)) return;
  TreeIdsIn(*triggerTree_, s.box1, sweepIds_);
  for (int id : sweepIds_) {
    auto* other = static_cast<Collider2D*>(triggerTree_->GetUserData(id));
    if (!other || other->serial_ <= s.c->serial_ || !other->builtOn_ || !other->builtOn_->simulated()) continue;
    if (SweepHit* h = HitOf(other); h && h->atEnd) continue;
    if (other->builtOn_ == s.rb || !Layers::Collides(s.layer, LayerOf(other))) continue;
    const b2Transform oxf = Pose(*other->builtOn_);
    for (auto& os : other->detached_)
      if (b2TestOverlap(s.shape, 0, os, 0, s.xf1, oxf)) {
        AddHit(other, nullptr, 1, 1, true);
        break;
      }
  }
}

void PhysicsWorld::SweepBookkeeping(Collider2D* c, uint8_t listenSelf) {
  // Written with as few branches on what was met as it can be: a handful of each per trigger and
  // step, in no order a guess would follow.
  auto& before = c->touching_;
  // While no collider has gone since the list was last brought up to date, all it names are there.
  const bool allLive = c->touchingGone_ == gone_;
  // What became of each collider it touched after the last step: gone, not met, or met (its hit).
  constexpr int32_t kGone = -2, kNotMet = -1;
  const uint32_t nb = static_cast<uint32_t>(before.size()), nh = static_cast<uint32_t>(hits_.size());
  if (beforeHits_.size() < nb + 1) beforeHits_.resize(2 * size_t(nb) + 1);
  int32_t* met = beforeHits_.data();
  const SweepHit* hits = hits_.data();
  for (uint32_t i = 0; i < nb; ++i) met[i] = kNotMet;
  for (uint32_t k = 0; k < nh; ++k) met[hits[k].before >= 0 ? uint32_t(hits[k].before) : nb] = int32_t(k);
  // Each enter and exit at the moment of the step it happened. At the same moment the exits come
  // first (leaving one block as it touches the next), except the exit of a collider only grazed at
  // that moment, which follows its own enter; otherwise in the order found: the exits of what it
  // touched before, in that order, then what it met, in the order met. Sorted by one number: the
  // moment's bits (a time is never below zero; a zero's sign is dropped), the rank, and where it
  // was found (below `nb`, the exit of what it touched before; from there on two numbers a hit, its
  // enter and its exit).
  if (pendingKeys_.size() < nb + 2 * size_t(nh) + kSortLanes)
    pendingKeys_.resize(2 * (nb + 2 * size_t(nh)) + kSortLanes);
  uint64_t* keys = pendingKeys_.data();
  auto key = [](float t, uint32_t rank, uint32_t found) {
    return (uint64_t(FloatBits(t) & 0x7fffffffu) << 34) | (uint64_t(rank) << 32) | found;
  };
  uint32_t n = 0;
  const SweepHit none{};
  for (uint32_t i = 0; i < nb; ++i) {
    const int32_t at = met[i];
    if (at < 0 && !allLive && !Live(before[i])) {
      met[i] = kGone;
      continue;
    }
    // Met: its exit when it stopped touching, if it did; not met: its exit at the start.
    const SweepHit& h = at >= 0 ? hits[at] : none;
    keys[n] = key(h.tOut, 0, i);
    n += at < 0 || !h.atEnd;
  }
  for (uint32_t k = 0; k < nh; ++k) {
    const SweepHit& h = hits[k];
    const bool fresh = h.before < 0;
    keys[n] = key(h.tIn, 1, nb + 2 * k);
    n += fresh;
    keys[n] = key(h.tOut, h.tOut > h.tIn ? 0 : 2, nb + 2 * k + 1);
    n += fresh && !h.atEnd;
  }
  SortKeys(keys, n);
  if (n) {
    const ColliderHandle self = HandleOf(c);
    const uint32_t epoch = GameObject::listenerEpoch();
    if (events_.capacity() < events_.size() + n) events_.reserve(2 * (events_.size() + n));
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t found = static_cast<uint32_t>(keys[i]);
      const bool ofBefore = found < nb;
      const SweepHit& h = ofBefore ? (met[found] >= 0 ? hits[met[found]] : none) : hits[(found - nb) / 2];
      const ColliderHandle& other = ofBefore ? before[found] : h.handle;
      const uint8_t listen = ofBefore && met[found] < 0 ? ListenOf(other.p) : h.listen;
      const bool enter = !ofBefore && ((found - nb) & 1) == 0;
      // The contact calls are bits 1 (enter) and 2 (exit).
      const unsigned bit = enter ? 0 : 1;
      const uint8_t to = uint8_t(((listenSelf >> bit) & 1u) | (((listen >> bit) & 1u) << 1));
      if (!to) continue;  // nobody would hear of it
      Event& e = events_.emplace_back();
      e.kind = enter ? Event::TriggerEnter : Event::TriggerExit;
      e.to = to;
      e.epoch = epoch;
      e.gone = gone_;
      e.a = self;
      e.b = other;
    }
  }
  // What it touches now: those it still touches keep their places, those met at the end for the
  // first time follow in the order found.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < nb; ++i) {
    const int32_t at = met[i];
    const bool keep = at >= 0 && (at >= 0 ? hits[at] : none).atEnd;
    const ColliderHandle r = before[i];
    before[kept] = r;
    kept += keep;
    lifeSlots_[r.slot].touchedBy -= !keep && at != kGone;
  }
  before.resize(kept + nh);
  ColliderHandle* now = before.data();
  for (uint32_t k = 0; k < nh; ++k) {
    const SweepHit& h = hits[k];
    const bool joins = h.atEnd && h.before < 0;
    now[kept] = h.handle;
    kept += joins;
    lifeSlots_[h.handle.slot].touchedBy += joins;
  }
  before.resize(kept);
  c->touchingGone_ = gone_;
}

namespace {
// Puts `n` (at most kLanes) distinct numbers in order by counting, for each, those below it: a fixed
// number of comparisons and no branch on their outcomes (the room past `n` holds the largest number).
template <uint32_t kLanes>
void SortByCounting(uint64_t* keys, uint32_t n) {
  for (uint32_t i = n; i < kLanes; ++i) keys[i] = ~uint64_t{0};
  uint64_t sorted[kLanes];
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t below = 0;
    for (uint32_t j = 0; j < kLanes; ++j) below += keys[j] < keys[i];
    sorted[below] = keys[i];
  }
  std::memcpy(keys, sorted, n * sizeof *keys);
}
}  // namespace

// Sorts `n` distinct numbers: a handful by counting, more by insertion.
void PhysicsWorld::SortKeys(uint64_t* keys, uint32_t n) {
  if (n <= 4) return SortByCounting<4>(keys, n);
  if (n <= kSortLanes) return SortByCounting<kSortLanes>(keys, n);
  for (uint32_t i = 1; i < n; ++i) {
    const uint64_t held = keys[i];
    uint32_t j = i;
    for (; j > 0 && held < keys[j - 1]; --j) keys[j] = keys[j - 1];
    keys[j] = held;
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
  // (A built collider's layer is its object's: the Sync at the step's start saw to that.)
  triggerLayers_ = 0;
  for (Collider2D* c : sweepers_) triggerLayers_ |= 1u << c->builtLayer_;
  bool triggersMeet = false;
  for (uint32_t layers = triggerLayers_; layers && !triggersMeet; layers &= layers - 1)
    triggersMeet = Layers::Mask(__builtin_ctz(layers)) & triggerLayers_;
  if (!triggersMeet) triggerLayers_ = 0;

  SweepShape s;
  const uint32_t epoch = GameObject::listenerEpoch();
  for (size_t ci = 0; ci < sweepers_.size(); ++ci) {
    Collider2D* c = sweepers_[ci];
    if (c->detached_.empty() || !c->builtOn_ || !c->builtOn_->simulated()) continue;
    Rigidbody2D* rb = c->builtOn_;
    ++sweptTriggers_;
    s.c = c;
    s.rb = rb;
    s.xf1 = Pose(*rb);
    s.a1 = AngleOfTurn(rb->poseAngle_, s.xf1.q);
    if (rb->hasPrev_) {
      const TurnMemo& q0 = TurnOfAngle(rb->prevTurn_, rb->prevAngle_);
      s.xf0.p.Set(rb->prevX_, rb->prevY_);
      s.xf0.q.s = q0.s;
      s.xf0.q.c = q0.c;
      s.a0 = q0.back;
    } else {
      s.xf0 = s.xf1;
      s.a0 = s.a1;
    }
    while (s.a1 - s.a0 > b2_pi) s.a1 -= 2 * b2_pi;  // the short way round
    while (s.a1 - s.a0 < -b2_pi) s.a1 += 2 * b2_pi;
    bool turned = std::fabs(s.a1 - s.a0) > 1e-6f;
    s.moved = b2DistanceSquared(s.xf0.p, s.xf1.p) > 1e-12f || turned;
    s.layer = c->builtLayer_;
    s.meets = Layers::Mask(s.layer);
    s.alone = c->detached_.size() == 1;
    s.allLive = c->touchingGone_ == gone_;
    s.NoteTouching(c->touching_);
    sweepTouching_ = &c->touching_;
    hits_.clear();
    for (size_t si = 0; si < c->detached_.size(); ++si) {
      // A sole circle is read from the collider's note of it, the others from their shapes.
      const bool sole = c->soleCircle_ != nullptr;
      s.shape = sole ? c->soleCircle_ : c->detached_[si];
      b2AABB box0;
      const bool isCircle = sole || s.shape->GetType() == b2Shape::e_circle;
      b2Vec2 centre(c->circleX_, c->circleY_);
      float radius = c->circleR_;
      if (isCircle && !sole) {
        centre = static_cast<const b2CircleShape*>(s.shape)->m_p;
        radius = static_cast<const b2CircleShape*>(s.shape)->m_radius;
      }
      if (isCircle) {
        CircleBounds(centre, radius, s.xf0, box0);
        CircleBounds(centre, radius, s.xf1, s.box1);
      } else {
        s.shape->ComputeAABB(&box0, s.xf0, 0);
        s.shape->ComputeAABB(&s.box1, s.xf1, 0);
      }
      s.box.Combine(box0, s.box1);
      if (triggersMeet) triggerTree_->MoveProxy(c->proxies_[si], s.box1, s.xf1.p - s.xf0.p);
      s.kind = SweepShape::Other;
      if (isCircle) {
        if (!turned || centre.LengthSquared() == 0) {
          s.kind = SweepShape::Circle;
          s.from = V(b2Mul(s.xf0, centre));
          s.to = V(b2Mul(s.xf1, centre));
          s.radius = radius;
          s.way = sweep::WayOf(s.from, s.to);
          s.r = s.radius;
          s.length = std::sqrt(s.way.dx * s.way.dx + s.way.dy * s.way.dy);
          s.reach = (s.r + 1e-6) * s.length;
        }
      } else if (sweep::Box b0; !turned && AxisBox(s.shape, s.xf1, b0)) {
        s.kind = SweepShape::AxisBox;
        s.half = {(b0.maxX - b0.minX) * 0.5f, (b0.maxY - b0.minY) * 0.5f};
        s.to = {(b0.minX + b0.maxX) * 0.5f, (b0.minY + b0.maxY) * 0.5f};
        s.from = V(s.xf0.p - s.xf1.p + b2Vec2(s.to.x, s.to.y));
      }
      SweepShapeAlong(s);
    }
    // What its objects take, read again once a listener has been given or taken since.
    if (c->listenEpoch_ != epoch) {
      c->listen_ = ListenOf(c);
      c->listenEpoch_ = epoch;
    }
    SweepBookkeeping(c, c->listen_);
  }
  if (!triggersMeet) triggerTreeStale_ = true;
}

}  // namespace eng
