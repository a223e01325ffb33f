#pragma once
// The trigger sweep's own index of static colliders: a uniform grid (blocks sit on one), dense around
// the field's origin and hashed beyond it, and the exact sweeps of the common shapes.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

class b2Fixture;

namespace eng {

class Collider2D;

// Exact sweeps for the common shapes, in closed form: touching (edges, corners and tangents)
// counts as meeting.
namespace sweep {

struct Box {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The part [tIn, tOut] of the way (0 at its start, 1 at its end) during which two shapes touch.
struct Span {
  bool hit = false;
  float tIn = 0, tOut = 0;
};

// A straight way, in double precision: its start and how far it goes along each axis.
struct Way {
  double px = 0, py = 0, dx = 0, dy = 0;
};
Way WayOf(Vec2 from, Vec2 to);

// A circle whose centre moves from `from` to `to` in a straight line against a box with edges along
// the axes.
Span CircleBox(Vec2 from, Vec2 to, float radius, const Box& box);
// The same for a way and a radius already in double precision (the sweep works them out once per
// shot): the same arithmetic, the same bits.
Span CircleBox(const Way& way, double radius, const Box& box);
// A box of half size `half` with edges along the axes, its centre moving from `from` to `to`, against
// another such box.
Span BoxBox(Vec2 from, Vec2 to, Vec2 half, const Box& box);
bool CircleTouchesBox(Vec2 centre, float radius, const Box& box);
bool BoxTouchesBox(Vec2 centre, Vec2 half, const Box& box);

}  // namespace sweep

// A static Box2D fixture in the sweep's grid.
struct StaticGridEntry {
  b2Fixture* fixture = nullptr;
  Collider2D* owner = nullptr;
  // The owner as events name it, and its object's layer: read here, the sweep need not reach into
  // the collider and its object for every block under a shot's way.
  ColliderHandle handle;
  int layer = 0;
  // Which contact calls the owner's objects take (kContactCall... bits), as noted in `listenEpoch`
  // (GameObject::listenerEpoch): a contact nobody hears of is not queued.
  uint8_t listen = 0;
  uint32_t listenEpoch = 0;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;  // Box2D's bounds, its skin included
  bool big = false;                              // too large for the cells: tested on every query
  bool wide = false;  // wider than a cell: in every cell it covers (the others in the cell of their centre)
  uint64_t seq = 0;   // when it came into the index: entries sharing a cell stood in this order
  // An unrotated box: swept against in closed form, by its bounds without Box2D's skin.
  bool exact = false;
  sweep::Box core;
  // The owner's only entry: a shot meets it at most once a step, with nothing to merge.
  bool single = false;
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  // the cells it lies in
  int centreX = 0, centreY = 0;            // the cell of its centre
};

// What a cell holds of an entry, in the order the entries came: enough to pass over those a query's
// box misses, and to take a wide entry once (in the first of its cells the query reaches), without
// reading the entry itself.
struct GridCellEntry {
  float minX, minY, maxX, maxY;  // the entry's bounds, Box2D's skin included
  int32_t id;
  int32_t cx0, cy0;  // the entry's first cell
};

struct StaticGridCells {
  static constexpr int kHalf = 96;  // cells each way from the origin held densely
  std::vector<std::vector<GridCellEntry>> dense =
      std::vector<std::vector<GridCellEntry>>(size_t(2 * kHalf) * 2 * kHalf);
  std::unordered_map<uint64_t, std::vector<GridCellEntry>> far;
  std::vector<GridCellEntry>* Find(int x, int y) {
    if (x >= -kHalf && x < kHalf && y >= -kHalf && y < kHalf)
      return &dense[size_t(y + kHalf) * 2 * kHalf + size_t(x + kHalf)];
    return FindFar(x, y);
  }
  std::vector<GridCellEntry>* FindFar(int x, int y);
  std::vector<GridCellEntry>& At(int x, int y);
};

}  // namespace eng
