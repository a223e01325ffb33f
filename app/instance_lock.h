#pragma once
// One game per data folder: two games writing one progress store would overwrite each other's
// progress. The lock is an exclusive flock on "pixelshot.lock" in the folder, held for the life of
// the process and let go by the system however the process ends (a kill included).
#include <memory>
#include <string>

namespace app {

class InstanceLock {
 public:
  // Takes the folder's lock; nothing when another process holds it (`holder` then names it, e.g.
  // "process 4242") or the lock file cannot be made (`holder` says why).
  static std::unique_ptr<InstanceLock> Take(const std::string& dataDir, std::string* holder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

// Exit status of a game that found its data folder in use by another.
inline constexpr int kStatusFolderInUse = 5;

// A throw-away data folder holding a copy of `dataDir`'s progress, for a second game that should not
// touch the first one's; empty (with `error`) when it cannot be made.
std::string MakeThrowawayCopy(const std::string& dataDir, std::string* error);

}  // namespace app
