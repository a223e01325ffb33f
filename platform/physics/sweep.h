#pragma once
// The trigger sweep's own index of static colliders: a uniform grid (blocks sit on one), dense around
// the field's origin and hashed beyond it.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class b2Fixture;

namespace eng {

class Collider2D;

struct StaticGridEntry {
  b2Fixture* fixture = nullptr;
  Collider2D* owner = nullptr;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  uint32_t stamp = 0;
  bool big = false;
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
