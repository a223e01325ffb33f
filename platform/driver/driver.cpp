/*
 * Turns one line of text into a call of a registered verb, and the outcome into one line of JSON.
 * RunLine skips blank and comment lines, splits the rest with Tokenize, looks up the first token
 * and passes the others to the verb, whose exceptions become error replies. The token converters
 * refuse bad text by throwing DriverError, so a verb can use them without checks of its own.
 * CallRegistry keeps a separate table, shared by the whole process, of functions called by name
 * once their argument count is checked.
 */
#include "platform/driver/driver.h"
#include "platform/core/process_state.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {
// A reply on one line. Arguments are echoed in errors as they came, and a script may hold any bytes:
// text that is not UTF-8 is written with replacement characters rather than refused.
std::string Dump(const nlohmann::ordered_json& reply) {
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

// On failure the tokens read so far stay in out, so out counts only when this returns true. The
// line say "a \"b\"" c gives three tokens: say, then a "b" marked as quoted, then c.
bool Driver::Tokenize(const std::string& line, DriverArgs& out, std::string& error) {
  out.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i >= n) break;
    DriverToken t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        // A backslash takes the next byte as it is, whatever it is: \n gives the letter n, not a
        // line feed.
        if (c == '\\' && i < n) {
          t.text.push_back(line[i++]);
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          t.text.push_back(c);
        }
      }
      if (!closed) {
        error = "unterminated quote";
        return false;
      }
      // Without this check "a"b would read as two arguments though no space parts them.
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "text after a closing quote";
        return false;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') {
        if (line[i] == '"') {
          error = "a quote inside an argument";
          return false;
        }
        t.text.push_back(line[i++]);
      }
    }
    out.push_back(std::move(t));
  }
  return true;
}

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and decimal digits, nothing else (no spaces, no NUL bytes, no hex prefix).
bool IntegerText(const std::string& s) {
  size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  // Catches an empty token and a lone sign, which strtoll would read as 0.
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!Digit(s[i])) return false;
  return true;
}

// A number in decimal: sign, digits with an optional point (".5" and "5." too), optional exponent.
bool NumberText(const std::string& s) {
  size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  size_t digits = 0;
  for (; i < s.size() && Digit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && Digit(s[i]); ++i) ++digits;
  // Digits on both sides of the point are counted together, so ".", "-" and "e5" stop here with
  // none.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent = 0;
    for (; i < s.size() && Digit(s[i]); ++i) ++exponent;
    if (exponent == 0) return false;
  }
  return i == s.size();
}
}  // namespace

int DriverInt(const DriverToken& t) {
  // strtoll alone would take leading spaces and stop at a NUL byte inside the token.
  if (!IntegerText(t.text)) throw DriverError("not an integer: \"" + t.text + "\"");
  // strtoll reports overflow through errno but never clears it, so an old ERANGE would refuse a
  // good number.
  errno = 0;
  long long v = std::strtoll(t.text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) throw DriverError("not an integer: \"" + t.text + "\"");
  return static_cast<int>(v);
}

long long DriverInteger(const DriverToken& t, long long lo, long long hi) {
  auto refuse = [&] {
    return DriverError("not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ": \"" + t.text +
                       "\"");
  };
  if (!IntegerText(t.text)) throw refuse();
  errno = 0;
  long long v = std::strtoll(t.text.c_str(), nullptr, 10);
  // A value beyond long long comes back clamped to its limit, which could equal hi; only ERANGE
  // tells the two apart.
  if (errno == ERANGE || v < lo || v > hi) throw refuse();
  return v;
}

double DriverNumber(const DriverToken& t) {
  // Decimal only: strtod would also take hex ("0x1p3"), "inf", leading spaces and text after a NUL.
  if (!NumberText(t.text)) throw DriverError("not a number: \"" + t.text + "\"");
  double v = std::strtod(t.text.c_str(), nullptr);
  // Well-formed text can still overflow: "1e999" becomes infinity, which is refused here.
  if (!std::isfinite(v)) throw DriverError("not a number: \"" + t.text + "\"");
  return v;
}

bool DriverBool(const DriverToken& t) {
  if (t.text == "true" || t.text == "1") return true;
  if (t.text == "false" || t.text == "0") return false;
  throw DriverError("not true or false: \"" + t.text + "\"");
}

void Driver::AddVerb(const std::string& name, const std::string& usage, Verb verb) {
  verbs_[name] = {usage, std::move(verb)};
}

void Driver::AddStateField(const std::string& name, std::function<nlohmann::json()> get) {
  // A name already present keeps its place in the list and only gets the new getter.
  for (auto& [n, f] : state_)
    if (n == name) {
      f = std::move(get);
      return;
    }
  state_.emplace_back(name, std::move(get));
}

nlohmann::json Driver::State() const {
  // Starts as an object so that having no fields gives {} rather than null.
  nlohmann::json s = nlohmann::json::object();
  // A field that answers a discarded value has nothing to say now and is left out of the reply.
  for (auto& [n, f] : state_)
    if (nlohmann::json v = f(); !v.is_discarded()) s[n] = std::move(v);
  return s;
}

std::string Driver::RunLine(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return "";
  nlohmann::json reply;
  DriverArgs tokens;
  std::string error;
  if (!Tokenize(line, tokens, error)) return Dump({{"ok", false}, {"error", error}});
  const std::string verb = tokens.front().text;
  auto it = verbs_.find(verb);
  if (it == verbs_.end()) return Dump({{"ok", false}, {"error", "unknown command \"" + verb + "\""}});
  DriverArgs args(tokens.begin() + 1, tokens.end());
  try {
    nlohmann::json extra = it->second.verb(args);
    reply = {{"ok", true}};
    if (extra.is_object())
      for (auto& [k, v] : extra.items()) reply[k] = v;
  } catch (const DriverError& e) {
    // DriverError derives from std::exception, so it must be caught first; only its replies get
    // the usage text added.
    reply = {{"ok", false}, {"error", std::string(e.what()) + " (usage: " + it->second.usage + ")"}};
  } catch (const std::exception& e) {
    reply = {{"ok", false}, {"error", e.what()}};
  }
  // "ok" first, then the verb's members in their own order.
  nlohmann::ordered_json out;
  // nlohmann::json sorts its keys, so the reply is rebuilt in an ordered object to put "ok" in
  // front.
  out["ok"] = reply["ok"];
  for (auto& [k, v] : reply.items())
    if (k != "ok") out[k] = v;
  return Dump(out);
}

namespace {
struct CallEntry {
  int arity;
  CallRegistry::Fn fn;
};
std::map<std::string, CallEntry>& Calls() {
  // Built on first use, so Add works even from static initialisers that run before this file's
  // own.
  static std::map<std::string, CallEntry> c;
  return c;
}
}  // namespace

void CallRegistry::Add(const std::string& name, int arity, Fn fn) { Calls()[name] = {arity, std::move(fn)}; }
void CallRegistry::Clear() { Calls().clear(); }
bool CallRegistry::Has(const std::string& name) { return Calls().count(name) > 0; }

nlohmann::json CallRegistry::Call(const std::string& name, const DriverArgs& args) {
  auto it = Calls().find(name);
  if (it == Calls().end()) throw DriverError("no operation \"" + name + "\"");
  // A negative arity means the count is not checked here; otherwise fn can index args up to arity
  // - 1.
  if (it->second.arity >= 0 && static_cast<int>(args.size()) != it->second.arity)
    throw DriverError(name + " takes " + std::to_string(it->second.arity) + " arguments, got " +
                      std::to_string(args.size()));
  return it->second.fn(args);
}

std::vector<std::string> CallRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, e] : Calls()) out.push_back(n);
  return out;
}

}  // namespace eng

// The table is a static inside Calls(), out of reach from here except through Clear.
ENG_RESETS("c", [] { eng::CallRegistry::Clear(); });
