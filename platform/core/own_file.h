#pragma once
// The files the game keeps in its data folder (the progress store and its side files, the folder's
// lock, the logs) are plain files of its own. Something else standing where one belongs is never
// written through or read: a symbolic link (which would carry writes to a file elsewhere), a named
// pipe (a read or an open for writing would wait for ever), a device (/dev/zero never ends), a folder,
// a socket, or a second name of another file (a hard link, which would carry writes elsewhere too).
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// Which file a name leads to: the same pair is the same file.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct PathLook {
  enum Kind { Nothing, OwnFile, Odd, Unknown };
  Kind kind = Nothing;
  // For Odd, what stands there ("a symbolic link", "a named pipe", ...); for Unknown, why it could not
  // be looked at.
  std::string what;
  FileIdentity identity;  // for OwnFile
};

// What stands at `path`, without following a link there.
PathLook LookAt(const std::string& path);

// One line for a player: `path` is `what`, not a plain file of the game's own, and it is left alone.
std::string OddFileMessage(const std::string& path, const std::string& what);

// Opens a file of the game's own with the open(2) `flags` (and `mode` when it is made): never through
// a link, never waiting on a pipe, and only when what was opened is a plain file with one name that
// is still the one that stood there before. -1 with `why` (an odd thing: the OddFileMessage; any other
// failure: the system's reason) and `odd` telling which.
int OpenOwnFile(const std::string& path, int flags, unsigned mode, std::string* why, bool* odd = nullptr);

// The identity of an open file; nothing when it cannot be told.
std::optional<FileIdentity> IdentityOf(int fd);

}  // namespace eng
