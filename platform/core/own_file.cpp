/*
 * Looks at what stands at a path and opens it only when it is a plain file with a single name.
 * LookAt examines the name without following a link, and OpenOwnFile calls it first, then opens
 * the file and examines the descriptor it got. Both judge by the same Oddness test. The second
 * look matters because the name can come to mean something else between the first look and the
 * open.
 */
#include "platform/core/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

FileIdentity Identity(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// What a file of this kind is called in a message; empty for a plain file with one name.
std::string Oddness(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (!S_ISREG(st.st_mode)) return "not a plain file";
  // A regular file with a link count above 1 can also be reached by another name, so writes here
  // would show up there.
  if (st.st_nlink > 1) return "a second name of another file (a hard link)";
  return {};
}

}  // namespace

PathLook LookAt(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {PathLook::Nothing, {}, {}};
    if (errno == ENOTDIR) return {PathLook::Odd, "under a file where its folder should be", {}};
    return {PathLook::Unknown, std::strerror(errno), {}};
  }
  std::string odd = Oddness(st);
  if (!odd.empty()) return {PathLook::Odd, odd, Identity(st)};
  return {PathLook::OwnFile, {}, Identity(st)};
}

std::string OddFileMessage(const std::string& path, const std::string& what) {
  return path + " is " + what +
         ", not a plain file of the game's own; the game leaves it alone (move it away to play with this "
         "folder)";
}

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return std::nullopt;
  return Identity(st);
}

int OpenOwnFile(const std::string& path, int flags, unsigned mode, std::string* why, bool* odd) {
  // Every failure leaves through here: `why` must not be null, while `odd` may be.
  auto fail = [&](const std::string& reason, bool isOdd) {
    *why = isOdd ? OddFileMessage(path, reason) : reason;
    if (odd) *odd = isOdd;
    return -1;
  };
  PathLook before = LookAt(path);
  if (before.kind == PathLook::Odd) return fail(before.what, true);
  // O_NONBLOCK: a named pipe put there after the look above opens at once instead of waiting for
  // another end (and is refused below).
  int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    if (errno == ELOOP) return fail("a symbolic link", true);
    if (errno == EISDIR) return fail("a folder", true);
    if (errno == ENXIO) return fail("a named pipe", true);  // a pipe opened for writing with no reader
    return fail(std::strerror(errno), false);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    // Keeps the fstat error, since close may overwrite errno.
    int err = errno;
    close(fd);
    return fail(std::strerror(err), false);
  }
  std::string oddness = Oddness(st);
  // The device and inode are compared only if a plain file was seen before. When nothing stood
  // there, a file just created by the open has no earlier identity to match.
  if (oddness.empty() && before.kind == PathLook::OwnFile && !(Identity(st) == before.identity))
    oddness = "a file that was put in place of another while it was being opened";
  if (!oddness.empty()) {
    close(fd);
    return fail(oddness, true);
  }
  // Non-blocking mode was needed only for the open itself; the caller gets a descriptor with that
  // flag cleared.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace eng
