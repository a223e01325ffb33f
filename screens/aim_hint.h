#pragma once
// The first levels teach the aim. On levels 1 and 2 the hand prompt plays as each level begins (as well
// as when a weapon is first used), and beside it one short line in the player's language says how the
// equipped weapon is aimed: pulled back and held, or pulled back and let go (further for a throw).
// Later levels keep the wordless hand for a weapon's first use. The line lies on the hand prompt, so it
// shows and goes with the hand.
#include <string>

#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"

class MainScreen;

class AimHint : public eng::Component {
  ENG_COMPONENT(AimHint)

 public:
  static constexpr int kTeachingLevels = 2;
  // How far above the aim line the line's middle is, in reference pixels: clear of the gun and the
  // hand, below the picture.
  static constexpr float kAboveAimLine = 300.f;

  // The language key of the line for a weapon kind ("" for a weapon that takes no aim).
  static std::string LineKey(WeaponType type);
  // The level being played is a normal level 1 or 2.
  static bool IsTeachingLevel();
  // As a level begins (its HUD set up): on a teaching level, the hand prompt for the equipped weapon.
  static void OnLevelShown(MainScreen& main);
  // The hand prompt has just been started with its hand on the aim line at `aimLine` (screen pixels):
  // the line of the equipped weapon shows above it on a teaching level, else it stays hidden.
  static void OnPromptShown(MainScreen& main, eng::Vec3 aimLine);

  // Shows this line with the text of `key` (one of its children, named by their keys) at `aimLine`, or
  // hides it for an empty key.
  void Show(const std::string& key, eng::Vec3 aimLine);
};
