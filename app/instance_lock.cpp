#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/own_file.h"
#include "platform/store/settings_store.h"

namespace app {
namespace {

constexpr size_t kMaxPidText = 24;

// The text of a lock file the game wrote: nothing, or a process number and a line feed.
bool IsPidText(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() > kMaxPidText || text.back() != '\n') return false;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::string ReadSmall(int fd) {
  char buf[kMaxPidText + 1] = {};
  ssize_t n = pread(fd, buf, sizeof buf, 0);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

void Close(int fd) {
  if (fd >= 0) close(fd);
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::string& dataDir, std::string* message, int* status) {
  const std::string file = dataDir + "/pixelshot.lock";
  int folderFd = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    *message = "the data folder " + dataDir + " cannot be opened: " + std::strerror(errno);
    *status = kStatusFolderIsFile;
    return nullptr;
  }
  // The lock file: read and written when it can be; only read (a lock needs no more) when the folder
  // or the file may not be written; none at all when it cannot be made.
  bool writable = true, odd = false;
  std::string why;
  int fileFd = eng::OpenOwnFile(file, O_RDWR | O_CREAT, 0644, &why, &odd);
  if (fileFd < 0 && !odd) {
    writable = false;
    fileFd = eng::OpenOwnFile(file, O_RDONLY, 0, &why, &odd);
  }
  if (odd) {
    Close(folderFd);
    *message = why;
    *status = kStatusOddFile;
    return nullptr;
  }
  auto busy = [&](int fd) { return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; };
  // A folder that cannot be locked (some network file systems) leaves the file's lock; a game needs
  // one of the two.
  bool folderBusy = busy(folderFd);
  bool folderLocked = !folderBusy && flock(folderFd, LOCK_EX | LOCK_NB) == 0;
  bool fileBusy = !folderBusy && busy(fileFd);
  bool fileLocked = fileFd >= 0 && !folderBusy && !fileBusy && flock(fileFd, LOCK_EX | LOCK_NB) == 0;
  if (folderBusy || fileBusy) {
    std::string pid = fileFd >= 0 ? ReadSmall(fileFd) : "";
    Close(folderFd);
    Close(fileFd);
    bool known = !pid.empty() && IsPidText(pid);
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    *message = known ? "process " + pid : "another process";
    *status = kStatusFolderInUse;
    return nullptr;
  }
  if (!folderLocked && !fileLocked) {
    int err = errno;
    Close(folderFd);
    Close(fileFd);
    *message = "the data folder " + dataDir + " cannot be locked: " + std::strerror(err);
    *status = kStatusFolderIsFile;
    return nullptr;
  }
  // The process number goes only into a lock file the game wrote itself: a file with anything else in
  // it is the player's, and is never emptied.
  if (fileLocked && writable && IsPidText(ReadSmall(fileFd))) {
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fileFd, 0) == 0 && pwrite(fileFd, pid.data(), pid.size(), 0) < 0) {
      // The number is only for the other game's message.
    }
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(folderFd, fileFd));
}

InstanceLock::~InstanceLock() {
  // Closing lets the locks go.
  Close(fileFd_);
  Close(folderFd_);
}

std::string MakeThrowawayCopy(const std::string& dataDir, std::string* error) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "pixelshot-copy-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    *error = std::string("cannot make a folder for the copy: ") + std::strerror(errno);
    return {};
  }
  const std::string from = dataDir + "/progress.db";
  std::error_code ec;
  if (fs::exists(from, ec) && !eng::SettingsStore::CopyFile(from, tmpl + "/progress.db", error)) {
    fs::remove_all(tmpl, ec);
    return {};
  }
  return tmpl;
}

}  // namespace app
