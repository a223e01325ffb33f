#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/store/settings_store.h"

namespace app {

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::string& dataDir, std::string* holder) {
  const std::string file = dataDir + "/pixelshot.lock";
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A folder that cannot hold the lock file cannot hold the progress either: the store will say so
    // and keep the progress in memory; nothing else can write there.
    if (errno == EACCES || errno == EROFS) return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    *holder = "cannot make " + file + ": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    char buf[32] = {};
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    close(fd);
    if (err != EWOULDBLOCK) {
      *holder = "cannot lock " + file + ": " + std::strerror(err);
      return nullptr;
    }
    std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    *holder = pid.empty() ? "another process" : "process " + pid;
    return nullptr;
  }
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The number is only for the other game's message.
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);  // closing lets the lock go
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
