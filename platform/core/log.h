#pragma once
// The debug log: one plain line per message, to stderr and to a log file in the data directory.
// A line is at most kMaxLineBytes long (a longer one is cut, saying how much was left out), and the
// file is kept to a size: a full one becomes "<name>.1" and a new one begins (AppendFile).
// Debug lines (Log::Debug: one per shot, hundreds a session) go to the file and the sinks only; they
// reach stderr (a terminal, a browser's console) only in a debug build.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
 public:
  static constexpr size_t kMaxLineBytes = 4096;
  static constexpr uint64_t kRotateBytes = 1u << 20;
  // Opens (appends to) the log file; until then lines go to stderr only. False (and lines go to
  // stderr only) when it cannot be used, with `why`, and `odd` telling whether something other than a
  // plain file of the game's own stands there (nothing is written through it).
  static bool OpenFile(const std::string& path, std::string* why = nullptr, bool* odd = nullptr,
                       uint64_t rotateAt = kRotateBytes);
  static void CloseFile();
  static void SetEchoToStderr(bool on);
  static void Write(std::string_view line);
  // A debug line: to the log file and the sinks; to stderr only while debug lines are echoed there
  // (by default in a debug build, never in a release build's).
  static void Debug(std::string_view line);
  static void SetDebugToStderr(bool on);
  static bool DebugToStderr();
  // To the log file and the sinks but not to stderr: for a message the program itself reports on
  // stderr, which would otherwise show there twice.
  static void WriteToFile(std::string_view line);
  // `line` as it is written: cut to kMaxLineBytes at a character's start, saying how much was left out.
  static std::string Capped(std::string_view line);
  // Tests can watch the lines that are written.
  using Sink = std::function<void(std::string_view)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every log line written while it lives (tests use it to check messages).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view part) const;
  int Count(std::string_view part) const;

 private:
  std::vector<std::string> lines_;
  int id_;
};

}  // namespace eng
