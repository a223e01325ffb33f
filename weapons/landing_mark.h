#pragma once
// Where a shot fired on release comes down. A release-at-target weapon sends its shot to the point
// five times the pull away along the aim; for the kinds whose shot comes down there out of sight
// until it lands (the kind table's marksLanding: lobbed in an arc, flown out, struck, dropped from
// above), the weapon shows a mark at the landing point for as long as the finger aims.
#include "config/game_types.h"
#include "platform/core/math.h"

namespace landing_mark {

// The kind's shot comes down on the aimed point, which the weapon marks while aiming.
bool ShowsFor(WeaponType type);
// Where a shot of `type` aimed at `target` comes down: the target itself, or for the air strike the
// middle of the patch its bombs scatter over, a little above the target (the meteors scatter round
// the target itself).
eng::Vec3 Landing(WeaponType type, eng::Vec3 target);

}  // namespace landing_mark
