#pragma once
// A file of the game's own that only grows at its end, one record at a time (the log, the analytics
// and attribution records), kept to a size: once it reaches it, it is renamed "<name>.1" (replacing
// the one before) and a new file is begun, so a long-lived data folder holds at most about twice the
// size. It is opened as OpenOwnFile opens, so nothing is written through a link, into a pipe or a
// device, and a file is never emptied.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/own_file.h"

namespace eng {

class AppendFile {
 public:
  static constexpr uint64_t kDefaultRotateBytes = 1u << 20;

  explicit AppendFile(std::string path, uint64_t rotateAt = kDefaultRotateBytes);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens (or makes) the file; false with `why`, and `odd` telling whether something other than a
  // plain file of the game's own stands there.
  bool Open(std::string* why, bool* odd = nullptr);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // Writes `bytes` at the end, after moving a full file aside. False (with LastError) when it could not
  // be written whole.
  bool Append(std::string_view bytes);
  const std::string& LastError() const { return error_; }
  const std::string& path() const { return path_; }
  // The name the previous file is kept under.
  static std::string PreviousName(const std::string& path) { return path + ".1"; }

 private:
  bool Rotate();
  std::string path_;
  uint64_t rotateAt_;
  uint64_t size_ = 0;
  int fd_ = -1;
  FileIdentity identity_;
  std::string error_;
};

}  // namespace eng
