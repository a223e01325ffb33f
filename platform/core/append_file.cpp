#include "platform/core/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace eng {

AppendFile::AppendFile(std::string path, uint64_t rotateAt) : path_(std::move(path)), rotateAt_(rotateAt) {}

AppendFile::~AppendFile() { Close(); }

void AppendFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool AppendFile::Open(std::string* why, bool* odd) {
  Close();
  int fd = OpenOwnFile(path_, O_WRONLY | O_APPEND | O_CREAT, 0644, why, odd);
  if (fd < 0) return false;
  struct stat st {};
  fstat(fd, &st);
  size_ = static_cast<uint64_t>(st.st_size);
  identity_ = *IdentityOf(fd);
  fd_ = fd;
  return true;
}

bool AppendFile::Rotate() {
  // Only the file this one wrote is moved: a file put at the name meanwhile is not the game's to move.
  PathLook now = LookAt(path_);
  if (now.kind == PathLook::OwnFile && now.identity == identity_) {
    if (std::rename(path_.c_str(), PreviousName(path_).c_str()) != 0) {
      error_ = "cannot rename it to " + PreviousName(path_) + ": " + std::strerror(errno);
      return false;
    }
  }
  std::string why;
  if (!Open(&why)) {
    error_ = why;
    return false;
  }
  return true;
}

bool AppendFile::Append(std::string_view bytes) {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "it is not open";
    return false;
  }
  if (size_ > 0 && size_ + bytes.size() > rotateAt_ && !Rotate()) {
    // A file that cannot be moved aside takes nothing more once it is twice its size.
    if (fd_ < 0 || size_ + bytes.size() > 2 * rotateAt_) return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? std::strerror(errno) : "nothing was written";
      size_ += done;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  size_ += done;
  error_.clear();
  return true;
}

}  // namespace eng
