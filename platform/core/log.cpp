/*
 * Sends log lines to stderr, to an open log file and to registered sinks. Write and Debug settle
 * whether stderr gets the line, then pass it to WriteToFile, which caps it, appends it to the file
 * if there is one and calls the sinks. The file, the echo switches and the sink map are shared by
 * the whole process. LogCapture is itself a sink, registered from its constructor to its
 * destructor.
 */
#include "platform/core/log.h"

#include "platform/core/process_state.h"

#include <cstdio>
#include <map>
#include <memory>

#include "platform/core/append_file.h"

namespace eng {
namespace {
std::unique_ptr<AppendFile> g_file;
bool g_echo = true;
#ifdef NDEBUG
constexpr bool kDebugEcho = false;
#else
constexpr bool kDebugEcho = true;
#endif
bool g_debugEcho = kDebugEcho;
std::map<int, Log::Sink>& Sinks() {
  static std::map<int, Log::Sink> sinks;
  return sinks;
}
int g_nextSink = 1;
}  // namespace

bool Log::OpenFile(const std::string& path, std::string* why, bool* odd, uint64_t rotateAt) {
  // The old file is closed before the new one is tried, so after a failed open no file is in use.
  CloseFile();
  auto file = std::make_unique<AppendFile>(path, rotateAt);
  std::string reason;
  if (!file->Open(&reason, odd)) {
    std::fprintf(stderr, "cannot open the log file %s: %s\n", path.c_str(), reason.c_str());
    if (why) *why = reason;
    return false;
  }
  g_file = std::move(file);
  return true;
}

void Log::CloseFile() { g_file.reset(); }

void Log::SetEchoToStderr(bool on) { g_echo = on; }

std::string Log::Capped(std::string_view line) {
  if (line.size() <= kMaxLineBytes) return std::string(line);
  // The 64 bytes held back leave room for the note, which takes at most 46, so capping a capped
  // line again changes nothing. A 5000-byte ASCII line keeps 4032 bytes and reports 968 left out.
  size_t keep = kMaxLineBytes - 64;
  // Back to the first byte of a character, so the cut never splits one.
  while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
  return std::string(line.substr(0, keep)) + "... (" + std::to_string(line.size() - keep) + " more bytes left out)";
}

void Log::Write(std::string_view line) {
  std::string capped = Capped(line);
  if (g_echo) {
    std::fwrite(capped.data(), 1, capped.size(), stderr);
    std::fputc('\n', stderr);
  }
  WriteToFile(capped);
}

void Log::Debug(std::string_view line) {
  if (g_echo && g_debugEcho) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  WriteToFile(line);
}

void Log::SetDebugToStderr(bool on) { g_debugEcho = on; }
bool Log::DebugToStderr() { return g_debugEcho; }

void Log::WriteToFile(std::string_view line) {
  std::string capped = Capped(line);
  if (g_file) {
    capped += '\n';
    g_file->Append(capped);
    // The newline is for the file alone; sinks get the line without it.
    capped.pop_back();
  }
  for (auto& [id, sink] : Sinks()) sink(capped);
}

int Log::AddSink(Sink sink) {
  int id = g_nextSink++;
  Sinks()[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { Sinks().erase(id); }

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](std::string_view l) { lines_.emplace_back(l); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view part) const { return Count(part) > 0; }

int LogCapture::Count(std::string_view part) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace eng

// Whether debug lines reach stderr goes back to the build's own choice; the file and the sinks belong to
// the run.
ENG_RESETS("g_debugEcho", [] { eng::Log::SetDebugToStderr(eng::kDebugEcho); });
