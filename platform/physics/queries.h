#pragma once
// Point queries: which colliders hold a world point.
#include "platform/core/math.h"

namespace eng {

class Collider2D;

// Whether one of the collider's built shapes holds `worldPoint` (as the world stands, no sync).
bool ColliderContains(const Collider2D& c, Vec2 worldPoint);

}  // namespace eng
