/*
 * Numbers layers by their place in a process-wide list of names and holds, for each of 32 layers,
 * a mask of the layers it touches. Names are only added, so a number stays valid once given, and
 * resetting collisions leaves the names alone.
 */
#include "platform/physics/layers.h"

#include <array>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/process_state.h"

namespace eng {
namespace {

struct LayerTable {
  std::vector<std::string> names{"Default"};
};
LayerTable& Table() {
  static LayerTable t;
  return t;
}

// Which layers touch which: read for every pair the physics considers, so a plain table set up
// before any code runs.
constexpr std::array<uint32_t, 32> AllTouch() {
  std::array<uint32_t, 32> m{};
  for (auto& v : m) v = Layers::kAll;
  return m;
}
constinit std::array<uint32_t, 32> g_masks = AllTouch();

}  // namespace

int Layers::NameToLayer(const std::string& name) {
  auto& t = Table();
  for (size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == name) return static_cast<int>(i);
  // A mask has 32 bits, so a 33rd name is logged and gets 0, sharing the collisions of "Default".
  if (t.names.size() >= 32) {
    Log::Write("Layers: no room for layer \"" + name + "\"");
    return 0;
  }
  t.names.push_back(name);
  return static_cast<int>(t.names.size() - 1);
}

std::string Layers::LayerToName(int layer) {
  auto& t = Table();
  return layer >= 0 && layer < static_cast<int>(t.names.size()) ? t.names[layer] : std::string();
}

void Layers::SetCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = g_masks;
  // Both rows change together to keep the table symmetric: parting 1 and 3 clears bit 3 of m[1]
  // and bit 1 of m[3].
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

bool Layers::Collides(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (g_masks[a] >> b) & 1u;
}

void Layers::ResetCollisions() { g_masks.fill(kAll); }

uint32_t Layers::Mask(int layer) { return layer >= 0 && layer < 32 ? g_masks[layer] : 0u; }

}  // namespace eng

ENG_RESETS("g_masks", [] { eng::Layers::ResetCollisions(); });
