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

// A static Box2D fixture in the sweep's grid. What a sweep reads of every entry under a way comes
// first, within one cache line; the rest is read when the entry is placed or taken out.
struct alignas(64) StaticGridEntry {
  // An unrotated box: swept against in closed form, by its bounds without Box2D's skin.
  sweep::Box core;
  uint32_t layerBit = 0;  // its object's layer as a bit of a layer mask (none outside 0 to 31)
  bool exact = false;
  // The owner's only entry: a shot meets it at most once a step, with nothing to merge.
  bool single = false;
  // Which contact calls the owner's objects take (kContactCall... bits), as noted in `listenEpoch`
  // (GameObject::listenerEpoch): a contact nobody hears of is not queued.
  uint8_t listen = 0;
  uint32_t listenEpoch = 0;
  // The owner, as events name it: read here, the sweep need not reach into the collider and its
  // object for every block under a shot's way.
  ColliderHandle handle;
  // The rest.
  b2Fixture* fixture = nullptr;
  Collider2D* owner = nullptr;
  int layer = 0;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;  // Box2D's bounds, its skin included
  bool big = false;                              // covers too many cells: in none, tested on every query
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;        // the cells it covers
};

// The entries of a cell, four side by side so that one test looks at four: their bounds and the
// first of the cells each covers. A free lane's bounds meet nothing. A cell keeps its entries in the
// order they came.
struct alignas(16) GridLanes {
  float minX[4], minY[4], maxX[4], maxY[4];  // the entries' bounds, Box2D's skin included
  int32_t cx0[4], cy0[4];
  int32_t id[4];
};
struct GridLaneCell {
  std::vector<GridLanes> groups;
  uint32_t count = 0;
  void Add(const StaticGridEntry& e, int32_t id);
  void Remove(int32_t id);
};

// Cells held densely around the origin and hashed beyond.
template <class Cell>
struct StaticGridCells {
  static constexpr int kHalf = 96;  // cells each way from the origin held densely
  std::vector<Cell> dense = std::vector<Cell>(size_t(2 * kHalf) * 2 * kHalf);
  std::unordered_map<uint64_t, Cell> far;
  static uint64_t Key(int x, int y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  }
  Cell* Find(int x, int y) {
    if (x >= -kHalf && x < kHalf && y >= -kHalf && y < kHalf)
      return &dense[size_t(y + kHalf) * 2 * kHalf + size_t(x + kHalf)];
    auto it = far.find(Key(x, y));
    return it == far.end() ? nullptr : &it->second;
  }
  Cell& At(int x, int y) {
    if (x >= -kHalf && x < kHalf && y >= -kHalf && y < kHalf)
      return dense[size_t(y + kHalf) * 2 * kHalf + size_t(x + kHalf)];
    return far[Key(x, y)];
  }
};

}  // namespace eng
