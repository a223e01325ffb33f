#pragma once
// The game's window: portrait 9:16 (540 x 960 unless the player resized it before), resizable with
// the picture letterboxed, HiDPI aware, F11 and Alt+Enter for desktop fullscreen, Esc as "back".
// Leaving the window (focus lost, minimised) pauses the game until the player comes back and taps;
// where the game has a pause panel of its own (a level in flight) that panel shows instead.
// A headless run opens the same window on SDL's offscreen video driver, so frames can still be
// drawn and saved.
#include <string>

#include "platform/core/math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

struct WindowConfig {
  bool headless = false;
  std::string title = "Pixel Shot";
  // Used when no size was remembered (and always in a headless run, so that its pictures repeat).
  int width = 540, height = 960;
  bool vsync = true;
};

class Window {
 public:
  // Settings-store keys of the remembered window.
  static constexpr const char* kPrefWidth = "window.w";
  static constexpr const char* kPrefHeight = "window.h";
  static constexpr const char* kPrefFullscreen = "window.fullscreen";
  static constexpr int kMinWidth = 270, kMinHeight = 480;
  // The picture the window shows as its icon (the task bar, the window list), set when it opens.
  static constexpr const char* kIconResource = "UI/app_icon";
  // Sets the window's icon from a picture resource; false (and the icon unchanged) when there is no
  // window or no such picture.
  static bool SetIcon(const std::string& resource);
  // An icon was set on the open window.
  static bool HasIcon();

  // Opens SDL's video, the window and its renderer. False (with the reason logged) when it cannot.
  static bool Open(const WindowConfig& config);
  static void Close();
  static bool IsOpen();
  static bool IsHeadless();

  static SDL_Window* sdlWindow();
  static SDL_Renderer* sdlRenderer();
  // "opengl", "opengles2", "software", ...
  static const std::string& rendererName();
  // How often the window's display shows a new picture, in Hz; 0 when it does not say.
  static int refreshRate();

  // Drains the window's events: input goes to eng::Input, Esc to the back handlers, focus and size
  // changes are handled here. False once the player closed the window.
  static bool PumpEvents();
  static bool HandleEvent(const SDL_Event& e);
  // True once after the window's picture may have been lost or changed size (opened, exposed,
  // resized, shown again, the renderer reset): the next frame must be drawn in full.
  static bool TakeRedrawRequest();

  static void ToggleFullscreen();
  static bool IsFullscreen();
  // The window in points (not pixels).
  static Vec2 windowSize();

  // The size to open with: the remembered one when it is sane, else `config`'s, shrunk to fit the
  // usable display area (w x h, 0 when unknown) keeping 9:16.
  static Vec2 ChooseSize(const WindowConfig& config, int displayW, int displayH);

  // What leaving the window does, for tests and the driver: pauses as focus loss would.
  static void SimulateFocusLost();

 private:
  static void RememberSize();
  static void RefreshDrawable();
};

}  // namespace eng
