#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace eng {
namespace {
std::FILE* g_file = nullptr;
bool g_echo = true;
#ifdef NDEBUG
bool g_debugEcho = false;
#else
bool g_debugEcho = true;
#endif
std::map<int, Log::Sink>& Sinks() {
  static std::map<int, Log::Sink> sinks;
  return sinks;
}
int g_nextSink = 1;
}  // namespace

void Log::OpenFile(const std::string& path) {
  CloseFile();
  g_file = std::fopen(path.c_str(), "a");
  if (!g_file) std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
}

void Log::CloseFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void Log::SetEchoToStderr(bool on) { g_echo = on; }

void Log::Write(std::string_view line) {
  if (g_echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  WriteToFile(line);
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
  if (g_file) {
    std::fwrite(line.data(), 1, line.size(), g_file);
    std::fputc('\n', g_file);
    std::fflush(g_file);
  }
  for (auto& [id, sink] : Sinks()) sink(line);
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
