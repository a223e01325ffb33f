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
    e.minX = box.lowerBound.x;
    e.minY = box.lowerBound.y;
    e.maxX = box.upperBound.x;
    e.maxY = box.upperBound.y;
    e.cells.clear();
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
  for (Collider2D* c : colliders_) {
    if (c->indexedStatic_ || c->indexIds_.empty()) continue;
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
// The trigger sweep

namespace {

// Whether a circle of radius r moving from a to b touches the box: the segment against the box
// grown by r (a little generous at the corners, which is what a first cut needs).
bool CapsuleMayTouch(b2Vec2 a, b2Vec2 b, float r, const b2AABB& box) {
  float tmin = 0, tmax = 1;
  const float p[2] = {a.x, a.y}, d[2] = {b.x - a.x, b.y - a.y};
  const float lo[2] = {box.lowerBound.x - r, box.lowerBound.y - r};
  const float hi[2] = {box.upperBound.x + r, box.upperBound.y + r};
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (p[i] < lo[i] || p[i] > hi[i]) return false;
    } else {
      float t1 = (lo[i] - p[i]) / d[i], t2 = (hi[i] - p[i]) / d[i];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return false;
    }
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
  for (int i = 0; i < poly->m_count; ++i)
    radius = std::max(radius, (poly->m_vertices[i] - centre).Length());
  radius += poly->m_radius;
}

}  // namespace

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
    if (rb->hasPrev_) xf0.Set({rb->prevX_, rb->prevY_}, rb->prevAngle_);
    float a0 = xf0.q.GetAngle(), a1 = xf1.q.GetAngle();
    while (a1 - a0 > b2_pi) a1 -= 2 * b2_pi;  // the short way round
    while (a1 - a0 < -b2_pi) a1 += 2 * b2_pi;
    bool moved = b2DistanceSquared(xf0.p, xf1.p) > 1e-12f || std::fabs(a1 - a0) > 1e-6f;
    now.clear();
    passed.clear();
    int myLayer = LayerOf(c);
    auto seen = [](const std::vector<Collider2D*>& v, const Collider2D* o) {
      return std::find(v.begin(), v.end(), o) != v.end();
    };
    for (size_t si = 0; si < c->detached_.size(); ++si) {
      const b2Shape* shape = c->detached_[si];
      b2AABB box0, box1, box;
      shape->ComputeAABB(&box0, xf0, 0);
      shape->ComputeAABB(&box1, xf1, 0);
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
        if (!b2TestOverlap(gbox, box)) continue;
        if (!Layers::Collides(myLayer, LayerOf(other))) continue;
        ++sweepCandidates_;
        if (b2TestOverlap(box1, gbox) && b2TestOverlap(shape, 0, g.shape, 0, xf1, g.xf)) {
          now.push_back(other);
          continue;
        }
        if (!g.isStatic || !moved || seen(passed, other)) continue;
        if (!CapsuleMayTouch(from, to, radius, gbox)) continue;
        b2TOIInput in;
        in.proxyA.Set(shape, 0);
        in.proxyB.Set(g.shape, 0);
        in.sweepA.localCenter.SetZero();
        in.sweepA.c0 = xf0.p;
        in.sweepA.c = xf1.p;
        in.sweepA.a0 = a0;
        in.sweepA.a = a1;
        in.sweepA.alpha0 = 0;
        in.sweepB.localCenter.SetZero();
        in.sweepB.c0 = in.sweepB.c = g.xf.p;
        in.sweepB.a0 = in.sweepB.a = g.xf.q.GetAngle();
        in.sweepB.alpha0 = 0;
        in.tMax = 1;
        b2TOIOutput out;
        b2TimeOfImpact(&out, &in);
        if (out.state == b2TOIOutput::e_touching || out.state == b2TOIOutput::e_overlapped)
          passed.push_back(other);
      }

      // Other moving triggers, where they stand now. The pair belongs to the lower address.
      ids.clear();
      if (Layers::Mask(myLayer) & triggerLayers) triggerTree_->Query(&tq, box1);
      for (int id : ids) {
        auto* other = static_cast<Collider2D*>(triggerTree_->GetUserData(id));
        if (!other || other <= c || seen(now, other) || !other->builtOn_ || !other->builtOn_->body_) continue;
        if (other->builtOn_ == rb || !Layers::Collides(myLayer, LayerOf(other))) continue;
        const b2Transform& oxf = other->builtOn_->body_->GetTransform();
        for (auto& os : other->detached_)
          if (b2TestOverlap(shape, 0, os, 0, xf1, oxf)) {
            now.push_back(other);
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
    for (Collider2D* o : passed) {
      if (seen(now, o)) continue;
      if (!wasTouching(o))
        events_.push_back({Event::TriggerEnter, Ref<Collider2D>(c), Ref<Collider2D>(o), {}, {}});
      events_.push_back({Event::TriggerExit, Ref<Collider2D>(c), Ref<Collider2D>(o), {}, {}});
    }
    for (auto& r : before) {
      Collider2D* o = r.get();
      if (o && !seen(now, o) && !seen(passed, o))
        events_.push_back({Event::TriggerExit, Ref<Collider2D>(c), r, {}, {}});
    }
    before.clear();
    for (Collider2D* o : now) before.emplace_back(o);
  }
}

}  // namespace eng
