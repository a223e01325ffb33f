#pragma once
// The trigger sweep's own index of static colliders: a uniform grid (blocks sit on one), dense around
// the field's origin and hashed beyond it.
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

// A circle whose centre moves from `from` to `to` in a straight line against a box with edges along
// the axes.
Span CircleBox(Vec2 from, Vec2 to, float radius, const Box& box);
// A box of half size `half` with edges along the axes, its centre moving from `from` to `to`, against
// another such box.
Span BoxBox(Vec2 from, Vec2 to, Vec2 half, const Box& box);
bool CircleTouchesBox(Vec2 centre, float radius, const Box& box);
bool BoxTouchesBox(Vec2 centre, Vec2 half, const Box& box);

}  // namespace sweep

struct StaticGridEntry {
  b2Fixture* fixture = nullptr;
  Collider2D* owner = nullptr;
  // The owner as events name it, and its object's layer: read here, the sweep need not reach into
  // the collider and its object for every block under a shot's way.
  ColliderHandle handle;
  int layer = 0;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  uint32_t stamp = 0;
  bool big = false;
  // An unrotated box: swept against in closed form, by its bounds without Box2D's skin.
  bool exact = false;
  sweep::Box core;
  std::vector<uint64_t> cells;
};

struct StaticGridCells {
  static constexpr int kHalf = 96;  // cells each way from the origin held densely
  std::vector<std::vector<int>> dense = std::vector<std::vector<int>>(size_t(2 * kHalf) * 2 * kHalf);
  std::unordered_map<uint64_t, std::vector<int>> far;
  std::vector<int>* Find(int x, int y);
  std::vector<int>& At(int x, int y);
};

}  // namespace eng
