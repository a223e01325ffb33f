#pragma once
// The return to the home view laid out on the HUD group (the screen PlayScreen).
#include "platform/scene/scene.h"

namespace content {

// Puts PlayScreen on `hud` with its return button in the top-left corner and its close button (no
// action, kept hidden).
void BuildPlayControls(eng::GameObject* hud);

}  // namespace content
