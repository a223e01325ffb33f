/*
 * Turns collider settings into Box2D shapes and tells the physics world when they must be rebuilt.
 * Setters store a value and mark the collider dirty or reshaped, which notifies the world once the
 * collider is registered. OnEnable finds the scene's world and registers there, while OnDisable
 * takes down what was built and leaves the list. The BuildShapes overrides map local geometry
 * through the matrix they are given and append shapes, or nothing when the result is too small;
 * polygons go through Triangulate first.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <array>

#include "platform/physics/body.h"
#include "platform/physics/internal.h"
#include "platform/physics/queries.h"
#include "platform/physics/world.h"

namespace eng {
using namespace physics_detail;

// Copies settings only. World link, fixtures, touch list and registration keep their in-class
// defaults, so the copy registers and builds for itself and draws its own serial_.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      friction(o.friction),
      restitution(o.restitution),
      density(o.density),
      isTrigger_(o.isTrigger_),
      offset_(o.offset_) {}

Collider2D::~Collider2D() {
  // Each live entry in touching_ holds one count on the other collider's slot, given back here.
  // Live skips colliders already gone.
  if (world_)
    for (auto& r : touching_)
      if (world_->Live(r)) --world_->lifeSlots_[r.slot].touchedBy;
  for (b2Shape* sh : detached_) delete sh;
  if (world_) {
    world_->ReleaseLifeSlot(this);
    // Box2D is locked during a step and cannot destroy fixtures or bodies then. Fixtures go before
    // ownStatic_, since each is reached through its body.
    if (!fixtures_.empty() && !world_->stepping_) {
      for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
      if (ownStatic_) world_->world_->DestroyBody(ownStatic_);
    }
    for (int id : proxies_) world_->triggerTree_->DestroyProxy(id);
    std::erase(world_->sweepers_, this);
    if (registered_) world_->RemoveCollider(this);
  }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // A disabled or unsimulated body does not end the search: a usable one further up is taken
  // instead.
  for (GameObject* o = gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* r = comp->AsRigidbody2D(); r && !r->destroyed() && r->isActiveAndEnabled() && r->simulated()) return r;
  return nullptr;
}

void Collider2D::MarkDirty() {
  dirty_ = true;
  if (world_ && registered_) world_->NoteCollider(this);
}
void Collider2D::MarkReshaped() {
  reshape_ = true;
  if (world_ && registered_) world_->NoteCollider(this);
}

void Collider2D::SetIsTrigger(bool on) {
  // Without this return, setting the same value would end and restart every contact.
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
  MarkDirty();
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  // Sync first, so that changes still pending count in the test.
  if (world_) world_->Sync();
  return ColliderContains(*this, p);
}

void Collider2D::OnEnable() {
  if (!gameObject()->scene()) return;
  PhysicsWorld& w = gameObject()->scene()->physics();
  world_ = &w;
  if (!registered_) w.AddCollider(this);
  // Comes after AddCollider because MarkDirty notifies the world only for a registered collider.
  MarkDirty();
}

void Collider2D::OnDisable() {
  if (!world_) return;
  // world_ stays set afterwards, so the destructor can still release the life slot.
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
  std::array<Vec2, 4> pts{Vec2{c.x - h.x, c.y - h.y}, Vec2{c.x + h.x, c.y - h.y}, Vec2{c.x + h.x, c.y + h.y},
                          Vec2{c.x - h.x, c.y + h.y}};
  b2Vec2 v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = m.Apply(pts[i]);
    v[i].Set(p.x, p.y);
  }
  // A mirrored box winds the other way round.
  float det = m.a * m.d - m.b * m.c;
  // Swapping corners 1 and 3 turns 0,1,2,3 into 0,3,2,1, which reverses the winding.
  if (det < 0) std::swap(v[1], v[3]);
  // The determinant scales area: a 2 by 3 box under a scale of 2 on both axes gives 4 * 6 = 24.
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

// Cuts off one convex corner holding no other vertex at a time until three remain. A
// counter-clockwise square 0,1,2,3 yields (3,0,1), then (1,2,3).
std::vector<int> Triangulate(const std::vector<Vec2>& poly) {
  std::vector<int> tris;
  int n = static_cast<int>(poly.size());
  if (n < 3) return tris;
  // Sums to twice the signed area, positive for counter-clockwise input.
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (std::fabs(area) < 1e-12) return tris;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = area > 0 ? i : n - 1 - i;  // counter-clockwise
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  int guard = 0;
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
        // A vertex on the border counts as inside, so such an ear is refused.
        inside = cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
      }
      if (inside) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      // The neighbours have changed, so the search restarts on the shortened list.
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
  // Points are mapped before triangulating, so a mirroring matrix is handled by Triangulate's
  // winding check.
  for (Vec2 p : points_) pts.push_back(m.Apply(p + offset()));
  std::vector<int> tris = Triangulate(pts);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    b2Vec2 v[3];
    for (int j = 0; j < 3; ++j) v[j].Set(pts[tris[i + j]].x, pts[tris[i + j]].y);
    // Box2D refuses slivers (it merges points closer than half the linear slop).
    b2Vec2 e1 = v[1] - v[0], e2 = v[2] - v[0];
    // The cross product is twice the triangle's area: a right angle with legs of 1 and 2 slops
    // gives 2 and is skipped, legs of 3 and 3 give 9 and pass.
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
