// Fuzzer: the automation driver's command lines, parsed and dispatched.
//
// The input is a script: one command per line. The driver carries a few verbs that touch nothing
// outside the process (echo, int, num, bool, fail, throw, state, help, quit) and "call", which reaches
// every registered operation of the progress store and the configuration service over a store in
// memory and small valid configuration files. The promises: every line that is not blank or a comment
// gets exactly one reply, a JSON object on one line whose first member is "ok", with a non-empty
// "error" text when "ok" is false; a token turned into an integer or a number was written as one in
// decimal; the tokens of a line, quoted again, read back the same; nothing crashes, hangs or throws.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "config/config_calls.h"
#include "config/game_config.h"
#include "fuzz/fuzz_support.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/driver/driver.h"
#include "platform/store/settings_store.h"

namespace {

using eng::DriverArgs;
using eng::DriverError;
using fuzzing::Require;
using nlohmann::json;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits
bool DecimalInt(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!Digit(s[i])) return false;
  return true;
}

// [+-](digits[.digits] | .digits)[(e|E)[+-]digits]
bool DecimalNumber(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  size_t digits = 0;
  while (i < s.size() && Digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp = 0;
    while (i < s.size() && Digit(s[i])) ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == s.size();
}

// A token written so that the tokenizer reads it back as it is.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

eng::Driver* g_driver = nullptr;
std::unordered_map<std::string, std::string> g_texts;  // the language texts after start-up

void AddVerbs(eng::Driver& d) {
  d.AddVerb("echo", "echo ARG...", [](const DriverArgs& a) -> json {
    json texts = json::array(), quoted = json::array();
    std::string line = "echo";
    for (const auto& t : a) {
      texts.push_back(t.text);
      quoted.push_back(t.quoted);
      line += " " + Quote(t.text);
    }
    DriverArgs again;
    std::string error;
    Require(eng::Driver::Tokenize(line, again, error), "tokens quoted again do not read back", error);
    Require(again.size() == a.size() + 1, "tokens quoted again read back as a different count", line);
    for (size_t i = 0; i < a.size(); ++i)
      Require(again[i + 1].text == a[i].text, "a token quoted again reads back differently", line);
    return {{"args", texts}, {"quoted", quoted}};
  });
  d.AddVerb("int", "int N", [](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one integer expected");
    int v = eng::DriverInt(a[0]);
    Require(DecimalInt(a[0].text), "a token that is not a decimal integer was read as one", a[0].text);
    return {{"value", v}};
  });
  d.AddVerb("num", "num X", [](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one number expected");
    double v = eng::DriverNumber(a[0]);
    Require(DecimalNumber(a[0].text), "a token that is not a decimal number was read as one", a[0].text);
    return {{"value", v}};
  });
  d.AddVerb("bool", "bool B", [](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one flag expected");
    return {{"value", eng::DriverBool(a[0])}};
  });
  d.AddVerb("fail", "fail", [](const DriverArgs&) -> json { throw DriverError("failed on purpose"); });
  d.AddVerb("throw", "throw", [](const DriverArgs&) -> json { throw std::runtime_error("thrown on purpose"); });
  d.AddVerb("state", "state", [](const DriverArgs&) -> json { return {{"state", g_driver->State()}}; });
  d.AddVerb("help", "help", [](const DriverArgs&) -> json { return {{"calls", eng::CallRegistry::Names()}}; });
  d.AddVerb("quit", "quit", [](const DriverArgs&) -> json {
    g_driver->quitRequested = true;
    return nullptr;
  });
  d.AddVerb("call", "call NAME ARG...", [](const DriverArgs& a) -> json {
    if (a.empty()) throw DriverError("an operation name expected");
    DriverArgs rest(a.begin() + 1, a.end());
    // Every number an operation takes goes through the same conversions as "int" and "num".
    for (const auto& t : rest) {
      if (t.quoted) continue;
      try {
        eng::DriverInt(t);
        Require(DecimalInt(t.text), "a token that is not a decimal integer was read as one", t.text);
      } catch (const DriverError&) {
      }
      try {
        eng::DriverNumber(t);
        Require(DecimalNumber(t.text), "a token that is not a decimal number was read as one", t.text);
      } catch (const DriverError&) {
      }
    }
    return {{"result", eng::CallRegistry::Call(a[0].text, rest)}};
  });
  d.AddStateField("frame", [] { return eng::Time::frameCount(); });
  d.AddStateField("gold", [] { return eng::Prefs::GetString("Gold", "1000"); });
}

bool Skipped(const std::string& line) {
  size_t first = line.find_first_not_of(" \t\r\n");
  return first == std::string::npos || line[first] == '#';
}

void CheckReply(const std::string& line, const std::string& reply) {
  if (Skipped(line)) {
    Require(reply.empty(), "a blank or comment line got a reply", line);
    return;
  }
  Require(!reply.empty(), "a command got no reply", line);
  Require(reply.find('\n') == std::string::npos, "a reply spans more than one line", reply);
  nlohmann::ordered_json r;
  try {
    r = nlohmann::ordered_json::parse(reply);
  } catch (const std::exception&) {
    fuzzing::Broken("a reply is not JSON", reply);
  }
  Require(r.is_object() && !r.empty() && r.begin().key() == "ok" && r["ok"].is_boolean(),
          "a reply does not start with \"ok\"", reply);
  if (!r["ok"].get<bool>()) {
    Require(r.contains("error") && r["error"].is_string() && !r["error"].get<std::string>().empty(),
            "a failed command says no error", reply);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  static fuzzing::TempAssets assets;  // the resource root while the fuzzer runs
  std::string error;
  if (!ConfigTables::ReadConfigFiles(&error)) fuzzing::Broken("the fixture's configuration does not read", error);
  if (!Texts::ParseLanguage(fuzzing::ValidFiles().at("Language/English.txt"), "English.txt", Texts::langtxt,
                                &error))
    fuzzing::Broken("the fixture's language file does not read", error);
  g_texts = Texts::langtxt;
  RegisterConfigCalls();
  static eng::Driver driver;
  AddVerbs(driver);
  g_driver = &driver;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every script starts from the same place.
  eng::Prefs::DeleteAll();
  eng::Random::Seed(1);
  eng::Time::Reset();
  eng::WallClock::Set(2026, 12, 22, 9, 30, 0);
  eng::WallClock::SetFrozen(true);
  Texts::langtxt = g_texts;
  g_driver->quitRequested = false;

  const std::string script(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= script.size() && !g_driver->quitRequested) {
    size_t end = script.find('\n', start);
    std::string line = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    CheckReply(line, g_driver->RunLine(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}
