/*
 * Holds the program's current analytics and attribution back-ends and writes usage events as
 * time-stamped JSON lines. Install puts a back-end in its slot and Current reads it from there.
 * The attribution back-end must pass Init and then Start before SendEvent writes, while the
 * analytics one writes from its first event. Both hand their text to JsonLinesFile, which opens
 * its file when the first line comes.
 */
#include "platform/ads/telemetry.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"

namespace eng::ads {

namespace {
// Built on first use, so Install also works from another file's static initialiser, whatever order
// those run in.
std::shared_ptr<AnalyticsSdk>& InstalledAnalytics() {
  static std::shared_ptr<AnalyticsSdk> sdk;
  return sdk;
}
std::shared_ptr<AttributionSdk>& InstalledAttribution() {
  static std::shared_ptr<AttributionSdk> sdk;
  return sdk;
}

// The wall clock as "yyyy-MM-dd-HH:mm:ss".
std::string Stamp() {
  std::tm t = WallClock::Now();
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d-%H:%M:%S", &t);
  return buf;
}

std::string Dump(const nlohmann::json& j) {
  // Texts from the game are UTF-8; anything else is replaced rather than refused.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

// The slot shares ownership but Current does not: its pointer can dangle once Install replaces the
// back-end.
AnalyticsSdk* AnalyticsSdk::Current() { return InstalledAnalytics().get(); }
void AnalyticsSdk::Install(std::shared_ptr<AnalyticsSdk> sdk) { InstalledAnalytics() = std::move(sdk); }
AttributionSdk* AttributionSdk::Current() { return InstalledAttribution().get(); }
void AttributionSdk::Install(std::shared_ptr<AttributionSdk> sdk) { InstalledAttribution() = std::move(sdk); }

bool AttributionSdk::IsWellFormedKey(const std::string& key) {
  if (key.size() != 22) return false;
  for (unsigned char c : key)
    if (!std::isalnum(c)) return false;
  return true;
}

// ------------------------------------------------------------------------------- JSON-line file

bool JsonLinesFile::Append(const std::string& line) {
  if (!file_.IsOpen()) {
    std::error_code ec;
    std::filesystem::path p(file_.path());
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::string why;
    if (!file_.Open(&why)) {
      if (!failing_) Log::Write("cannot open " + file_.path() + ": " + why + "; its events are dropped");
      failing_ = true;
      return false;
    }
  }
  if (!file_.Append(line + "\n")) {
    if (!failing_) Log::Write("cannot write " + file_.path() + ": " + file_.LastError() + "; its events are dropped");
    failing_ = true;
    // Closing sends the next Append through the open path again; the line that failed is not kept.
    file_.Close();
    return false;
  }
  // Reached only after a whole line was written, so a file that opens but refuses writes is not
  // reported as working again.
  if (failing_) Log::Write("writing " + file_.path() + " again");
  failing_ = false;
  return true;
}

// ------------------------------------------------------------------------------------ back-ends

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  // nlohmann::json sorts object keys, so the line reads event, parameter, time, value.
  file_.Append(Dump({{"time", Stamp()}, {"event", name}, {"parameter", parameter}, {"value", value}}));
}

bool JsonLinesAttribution::Init(const std::string& developerKey, const std::string& appId) {
  // Cleared before the checks, so a failed second Init silences a back-end already started, and a
  // successful one needs Start again.
  initialised_ = false;
  started_ = false;
  if (developerKey.empty()) {
    Log::Write("attribution: no developer key is set; attribution events are not sent");
    return false;
  }
  if (!IsWellFormedKey(developerKey)) {
    Log::Write("attribution: the developer key is not 22 letters and digits; attribution events are not sent");
    return false;
  }
  if (appId.empty()) {
    Log::Write("attribution: no app identifier is set; attribution events are not sent");
    return false;
  }
  initialised_ = true;
  return true;
}

void JsonLinesAttribution::Start() {
  if (!initialised_ || started_) return;
  started_ = true;
  file_.Append(Dump({{"time", Stamp()}, {"started", true}}));
}

void JsonLinesAttribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  if (!started_) return;
  file_.Append(Dump({{"time", Stamp()}, {"event", name}, {"values", values}}));
}

}  // namespace eng::ads

ENG_RESETS("sdk", [] {
  eng::ads::AnalyticsSdk::Install(nullptr);
  eng::ads::AttributionSdk::Install(nullptr);
});
