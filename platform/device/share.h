#pragma once
// What the device hands the game and takes from it besides input: files the player drops on the
// window, and the clipboard (a text copied out, a text pasted in).
#include <functional>
#include <string>

namespace eng {

// The system clipboard (SDL's, which needs the video subsystem). Where there is none (a run
// without video, a test), a clipboard of the process stands in, so copying and pasting still meet.
class Clipboard {
 public:
  // False when the system refused it (the text is then kept in the process's own clipboard).
  static bool SetText(const std::string& text);
  // "" when the clipboard holds no text.
  static std::string Text();
};

// Files dropped on the window (SDL_DROPFILE): the window hands each path to the listeners.
class DroppedFiles {
 public:
  using Listener = std::function<void(const std::string& path)>;
  // Returns an id for Remove.
  static int Listen(Listener listener);
  static void Remove(int id);
  // A file was dropped (the window calls it; tests and the driver may too).
  static void Deliver(const std::string& path);
};

}  // namespace eng
