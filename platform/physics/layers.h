#pragma once
// Named collision layers ("Default" is 0) and which layers touch which.
#include <cstdint>
#include <string>

namespace eng {

// Named layers ("Default" is 0) and which layers touch which.
class Layers {
 public:
  static int NameToLayer(const std::string& name);  // registers a new name on first use
  static std::string LayerToName(int layer);
  static void SetCollision(int a, int b, bool collide);
  static bool Collides(int a, int b);
  static void ResetCollisions();  // everything touches everything
  static constexpr uint32_t kAll = 0xffffffffu;
  // The layers that `layer` touches, one bit each.
  static uint32_t Mask(int layer);
};

}  // namespace eng
