/*
 * Tracks asset files that are expected but not yet on disk, in one state shared by the process.
 * Expect fills the pending set, Want passes a name to the fetch callback the first time it is
 * needed, and Arrived takes it off the set and tells the rest of the program. Names are kept
 * relative to the assets folder, while Find, Pending, Want and the listeners deal in full paths.
 */
#include "platform/resources/late_files.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/core/process_state.h"
#include "platform/resources/resources.h"

namespace eng {
namespace {
struct State {
  std::set<std::string> pending;  // paths under the assets folder
  std::set<std::string> asked;
  std::function<void(const std::string&)> fetch;
  // Ids only grow, so the map's order is the order of adding.
  std::map<int, LateFiles::Listener> listeners;
  int nextId = 1;
};
State& S() {
  static State s;
  return s;
}
// The path under the assets folder of a full path, or "" when it is outside it.
std::string UnderRoot(const std::string& file) {
  const std::string root = Resources::Root() + "/";
  // The slash in `root` matters: with root "/g/assets", "/g/assets/SFX/a.ogg" gives "SFX/a.ogg"
  // but "/g/assets2/a.ogg" gives "".
  return file.rfind(root, 0) == 0 ? file.substr(root.size()) : std::string();
}
bool Exists(const std::string& rel) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Resources::Root() + "/" + rel, ec);
}
}  // namespace

void LateFiles::Expect(const std::vector<std::string>& files, std::function<void(const std::string&)> fetch) {
  State& s = S();
  s.pending.clear();
  s.asked.clear();
  for (const auto& f : files)
    if (!f.empty() && f.find("..") == std::string::npos && !Exists(f)) s.pending.insert(f);
  s.fetch = std::move(fetch);
}

std::string LateFiles::Find(const std::string& path, const std::vector<std::string>& exts) {
  for (const auto& e : exts)
    if (S().pending.count(path + e)) return Resources::Root() + "/" + path + e;
  return "";
}

bool LateFiles::Pending(const std::string& file) {
  std::string rel = UnderRoot(file);
  return !rel.empty() && S().pending.count(rel) && !Exists(rel);
}

bool LateFiles::Want(const std::string& file) {
  if (!Pending(file)) return false;
  std::string rel = UnderRoot(file);
  // Marked as asked before the call, so a fetch that comes back here for the same file does not
  // start twice.
  if (S().asked.insert(rel).second && S().fetch) S().fetch(rel);
  return true;
}

void LateFiles::Arrived(const std::string& file) {
  if (!S().pending.erase(file)) return;
  S().asked.erase(file);
  const std::string full = Resources::Root() + "/" + file;
  // Before the listeners, so that they find the sound's length already updated.
  Resources::Refresh(full);
  // A copy: a listener may add or remove listeners.
  auto listeners = S().listeners;
  for (auto& [id, l] : listeners) l(full);
}

int LateFiles::OnArrival(Listener listener) {
  int id = S().nextId++;
  S().listeners[id] = std::move(listener);
  return id;
}

void LateFiles::RemoveListener(int id) { S().listeners.erase(id); }

void LateFiles::Reset() {
  S().pending.clear();
  S().asked.clear();
  S().fetch = nullptr;
}

}  // namespace eng

ENG_RESETS("s", [] { eng::LateFiles::Reset(); });
