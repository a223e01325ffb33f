/*
 * Moves clipboard text and dropped file paths between SDL and the rest of the program. Copied text
 * goes into a process string first and then to SDL; reading asks SDL while its video subsystem
 * runs and the process string otherwise. Drop listeners sit in one list under rising ids and are
 * called in the order they were added.
 */
#include "platform/device/share.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/process_state.h"

namespace eng {
namespace {
std::string g_clip;  // the process's own clipboard
std::vector<std::pair<int, DroppedFiles::Listener>> g_dropListeners;
int g_nextDropId = 1;

bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

bool Clipboard::SetText(const std::string& text) {
  g_clip = text;
  if (!SystemClipboard()) return true;
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::Write(std::string("Clipboard: the text could not be copied: ") + SDL_GetError());
  return false;
}

std::string Clipboard::Text() {
  if (!SystemClipboard()) return g_clip;
  char* t = SDL_GetClipboardText();  // "" (never null) when there is none
  std::string out = t ? t : "";
  // SDL allocated this string, so it goes back through SDL_free once copied.
  SDL_free(t);
  return out;
}

int DroppedFiles::Listen(Listener listener) {
  g_dropListeners.emplace_back(g_nextDropId, std::move(listener));
  return g_nextDropId++;
}

void DroppedFiles::Remove(int id) {
  std::erase_if(g_dropListeners, [id](const auto& l) { return l.first == id; });
}

void DroppedFiles::Deliver(const std::string& path) {
  Log::Write("a file was dropped on the window: " + path);
  auto listeners = g_dropListeners;  // a listener may remove itself
  // A listener removed by an earlier one is still called this time, since the loop runs over the
  // copy.
  for (auto& [id, l] : listeners) l(path);
}

ENG_RESETS("g_clip g_dropListeners g_nextDropId", [] {
  g_clip.clear();
  g_dropListeners.clear();
  g_nextDropId = 1;
});

}  // namespace eng
