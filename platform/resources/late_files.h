#pragma once
// Files that come after the game has started. The browser game downloads its sounds and music only
// after the player's first tap (a page may not play sound before one) and each CJK face only when
// its language is chosen; the game knows their names from the start. Until such a file is there, a
// sound of it plays nothing and a face of it is not used, and neither is reported missing; the first
// time one is wanted, it is asked for. On the desktop no file is late.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class LateFiles {
 public:
  // The files (paths under the assets folder, "SFX/ui_click.ogg") that come later, and how to ask for
  // one (by the same path). Files already there are not late.
  static void Expect(const std::vector<std::string>& files, std::function<void(const std::string& file)> fetch);
  // The full path of the late file for resource `path` with one of `exts` (as Resources::Resolve
  // looks for them), or "" when none of them is late.
  static std::string Find(const std::string& path, const std::vector<std::string>& exts);
  // Whether `file` (a full path under the assets folder) is late and not there yet.
  static bool Pending(const std::string& file);
  // Asks for a pending file, once; false when `file` is not pending.
  static bool Want(const std::string& file);
  // The late file `file` (a path under the assets folder) has been written: it is no longer pending,
  // and the listeners hear of it, in the order they were added, with its full path.
  static void Arrived(const std::string& file);
  using Listener = std::function<void(const std::string& fullPath)>;
  static int OnArrival(Listener listener);
  static void RemoveListener(int id);
  // No late files, nothing asked for (the listeners stay).
  static void Reset();
};

}  // namespace eng
