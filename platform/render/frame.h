#pragma once
// One picture of the game: the world through each camera (in depth order), then the passes added
// by other layers (the user interface, the pause overlay), into the window's back buffer. The window
// presents it; a headless run can read it back and save it.
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/render/graphics.h"

namespace eng {

class FrameRenderer {
 public:
  // Passes drawn after the world, lowest order first (the interface uses 100, overlays 1000).
  using Pass = std::function<void()>;
  static int AddPass(int order, Pass pass);
  static void RemovePass(int id);

  // Draws the frame (not presented). Nothing without a renderer.
  static void Draw();
  // Draws the frame unless it would be exactly the last one drawn this way (same commands, same
  // textures), which the screen still shows: an unchanged picture, as on an idle menu, costs no
  // drawing and need not be presented. `force` draws anyway (the window was exposed or resized).
  // True when it drew.
  static bool DrawIfChanged(bool force);
  static void Present();
  // Draws the current frame and saves it as a PNG.
  static bool Screenshot(const std::string& file, std::string* error = nullptr);

  static const FrameStats& lastStats();
  // The bars around the 9:16 play area.
  static Color letterboxColor;
  // What shows where no camera draws.
  static Color emptyColor;
};

}  // namespace eng
