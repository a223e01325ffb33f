/*
 * Finds the colliders that hold a world point, first converted to physics units. Shapes come from
 * two places: fixtures in the Box2D world, and detached shapes that are placed by their body's
 * pose and indexed in the trigger tree. The world queries bring both up to date before searching.
 */
#include "platform/physics/queries.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>

#include "platform/physics/internal.h"

namespace eng {
using namespace physics_detail;

bool ColliderContains(const Collider2D& c, Vec2 worldPoint) {
  b2Vec2 p = ToB2(worldPoint);
  for (b2Fixture* f : c.fixtures_)
    if (f->TestPoint(p)) return true;
  if (c.builtOn_ && c.builtOn_->simulated()) {
    const b2Transform xf = Pose(*c.builtOn_);
    for (auto& s : c.detached_)
      if (s->TestPoint(xf, p)) return true;
  }
  return false;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 p, uint32_t layerMask) {
  // Fixture hits precede detached ones; otherwise the order is that of the trees, not of depth.
  auto all = OverlapPointAll(p, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 p, uint32_t layerMask) {
  Sync();
  // A sweep in which no triggers can meet leaves this tree stale, with boxes from earlier
  // positions.
  RefreshTriggerTree();
  struct Query : b2QueryCallback {
    b2Vec2 point;
    uint32_t mask;
    std::vector<Collider2D*> out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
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
  // The small box only gathers candidates; TestPoint decides.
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
      if (!c || !c->builtOn_ || !c->builtOn_->simulated() || !((mask >> LayerOf(c)) & 1u)) return true;
      if (std::find(out->begin(), out->end(), c) != out->end()) return true;
      const b2Transform xf = Pose(*c->builtOn_);
      for (auto& s : c->detached_)
        if (s->TestPoint(xf, point)) {
          out->push_back(c);
          break;
        }
      // Returning true keeps the search going to further leaves.
      return true;
    }
  } tq{triggerTree_.get(), q.point, layerMask, &q.out};
  triggerTree_->Query(&tq, box);
  return q.out;
}

}  // namespace eng
