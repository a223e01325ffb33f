#include "app/display_check.h"

#include <cstdlib>

namespace app {
namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

DisplayEnv CurrentDisplayEnv(const char* videoDriver) {
  return {videoDriver ? videoDriver : "", Env("SDL_VIDEODRIVER"), Env("DISPLAY"), Env("WAYLAND_DISPLAY")};
}

std::optional<std::string> MissingDisplay(const DisplayEnv& env) {
  if (!env.asked.empty()) return std::nullopt;  // the caller's choice, whatever it shows
  const bool unseen = env.videoDriver == "offscreen" || env.videoDriver == "dummy";
  const bool noneSet = env.display.empty() && env.wayland.empty();
  // A window that failed with a display named failed for another reason (the caller hears that one).
  if (!unseen && !(env.videoDriver.empty() && noneSet)) return std::nullopt;
  std::string why = "no display was found: ";
  if (noneSet) {
    why += "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else {
    if (!env.display.empty()) why += "DISPLAY=" + env.display;
    if (!env.display.empty() && !env.wayland.empty()) why += " and ";
    if (!env.wayland.empty()) why += "WAYLAND_DISPLAY=" + env.wayland;
    why += " could not be reached";
  }
  return why + "; run with --headless to play without a window";
}

}  // namespace app
