#pragma once
// Whether a windowed run has a display to show its window on. Without one SDL still opens a window,
// on a video driver that shows nothing (offscreen), and the game would run unseen for ever; a
// windowed run stops instead, says why and suggests --headless (exit status kExitNoDisplay).
#include <optional>
#include <string>

namespace app {

struct DisplayEnv {
  std::string videoDriver;  // the video driver SDL runs on; empty when the window could not be opened
  std::string asked;        // SDL_VIDEODRIVER: a driver the caller chose, even one that shows nothing
  std::string display;      // DISPLAY
  std::string wayland;      // WAYLAND_DISPLAY
};

// The environment of this process, with `videoDriver` the driver SDL runs on (nullptr: none).
DisplayEnv CurrentDisplayEnv(const char* videoDriver);

// The message for a windowed run that has no display, or nothing when it has one (or the caller chose
// the video driver).
std::optional<std::string> MissingDisplay(const DisplayEnv& env);

}  // namespace app
