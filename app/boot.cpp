#include "app/app.h"

namespace app {

// The game's scene: its long-lived services and screens are placed here as they are built.
void BootGame(App&) {}

}  // namespace app
