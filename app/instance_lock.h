#pragma once
// One game per data folder: two games writing one progress store would overwrite each other's
// progress. The lock is an exclusive flock on the folder itself and on "pixelshot.lock" in it, held
// for the life of the process and let go by the system however the process ends (a kill included).
// The folder's own lock holds where no lock file can be made or written (a read-only folder, a
// read-only lock file), so neither is a way past it; the file's lock also keeps out a game of an
// older version, and the file holds the number of the process for the other game's message.
#include <memory>
#include <string>

namespace app {

// Exit status of a game that found its data folder in use by another.
inline constexpr int kStatusFolderInUse = 5;
// Exit status of a game whose data folder is a file (or lies under one), or cannot be opened or
// locked at all.
inline constexpr int kStatusFolderIsFile = 6;
// Exit status of a game that found, where it keeps one of its files, something that is not a plain
// file of its own: a link, a named pipe, a device, a folder, or a second name of another file.
inline constexpr int kStatusOddFile = 7;

class InstanceLock {
 public:
  // Takes the folder's lock. Nothing when it cannot be had: `status` is kStatusFolderInUse when
  // another process holds it (`message` then names it, e.g. "process 4242"), kStatusOddFile when
  // something odd stands where the lock file belongs, kStatusFolderIsFile when the folder cannot be
  // locked at all; `message` says why.
  static std::unique_ptr<InstanceLock> Take(const std::string& dataDir, std::string* message, int* status);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  InstanceLock(int folderFd, int fileFd) : folderFd_(folderFd), fileFd_(fileFd) {}
  int folderFd_;
  int fileFd_;
};

// A throw-away data folder holding a copy of `dataDir`'s progress, for a second game that should not
// touch the first one's; empty (with `error`) when it cannot be made.
std::string MakeThrowawayCopy(const std::string& dataDir, std::string* error);

}  // namespace app
