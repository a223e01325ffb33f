#pragma once
// What the driver's "state" reply tells of the game (the screen, the stored progress, the play
// field's blocks and clocks) and its "hash" verb, a fingerprint of the stored progress (in
// `dataDir`) and the live blocks.
#include <string>

namespace eng {
class Driver;
}

namespace app {

void AddDriverState(eng::Driver& d, const std::string& dataDir);

}  // namespace app
