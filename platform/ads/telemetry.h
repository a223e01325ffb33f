#pragma once
// Usage events: the analytics SDK (a named event with one text parameter) and the attribution SDK
// (initialised with a developer key and an app identifier, started, then sent events with a table of
// texts). The desktop back-ends append one JSON object per line to a file; nothing installed means
// every event is dropped.
//
// Keys and identifiers are opaque: no back-end writes them to a log or to its file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/append_file.h"

namespace eng::ads {

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) = 0;

  // The game's analytics SDK (null when none is installed).
  static AnalyticsSdk* Current();
  static void Install(std::shared_ptr<AnalyticsSdk> sdk);
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  // False (with the reason logged, never the values) when the key or app identifier is unusable;
  // the SDK then sends nothing.
  virtual bool Init(const std::string& developerKey, const std::string& appId) = 0;
  virtual void Start() = 0;
  virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;

  static AttributionSdk* Current();
  static void Install(std::shared_ptr<AttributionSdk> sdk);

  // A developer key as the attribution service issues them: 22 letters and digits.
  static bool IsWellFormedKey(const std::string& key);
};

// Appends lines to one file, each written through at once (a line that returned survives a crash).
// A file that cannot be opened or written is reported once in the log and retried on the next line.
// The file is kept to `rotateAt` bytes: a full one becomes "<name>.1" (AppendFile); a link, pipe,
// device or folder in its place is never written through.
class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::string path, uint64_t rotateAt = AppendFile::kDefaultRotateBytes)
      : file_(std::move(path), rotateAt) {}
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;
  // Appends `line` and a newline; false when it could not be written.
  bool Append(const std::string& line);
  const std::string& path() const { return file_.path(); }

 private:
  AppendFile file_;
  bool failing_ = false;
};

// {"time": "2026-03-10-12:00:00", "event": ..., "parameter": ..., "value": ...} per event.
class JsonLinesAnalytics : public AnalyticsSdk {
 public:
  explicit JsonLinesAnalytics(const std::string& path, uint64_t rotateAt = AppendFile::kDefaultRotateBytes)
      : file_(path, rotateAt) {}
  void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override;

 private:
  JsonLinesFile file_;
};

// {"time": ..., "started": true} once started, then {"time": ..., "event": ..., "values": {...}} per
// event. Events before a successful Init and Start are dropped.
class JsonLinesAttribution : public AttributionSdk {
 public:
  explicit JsonLinesAttribution(const std::string& path) : file_(path) {}
  bool Init(const std::string& developerKey, const std::string& appId) override;
  void Start() override;
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
  bool started() const { return started_; }

 private:
  JsonLinesFile file_;
  bool initialised_ = false;
  bool started_ = false;
};

}  // namespace eng::ads
