#include "platform/driver/driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace eng {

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

int DriverInt(const DriverToken& t) {
  const char* s = t.text.c_str();
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (t.text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
    throw DriverError("not an integer: \"" + t.text + "\"");
  return static_cast<int>(v);
}

double DriverNumber(const DriverToken& t) {
  const char* s = t.text.c_str();
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (t.text.empty() || *end != '\0' || !std::isfinite(v)) throw DriverError("not a number: \"" + t.text + "\"");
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
  for (auto& [n, f] : state_)
    if (n == name) {
      f = std::move(get);
      return;
    }
  state_.emplace_back(name, std::move(get));
}

nlohmann::json Driver::State() const {
  nlohmann::json s = nlohmann::json::object();
  for (auto& [n, f] : state_) s[n] = f();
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
  if (!Tokenize(line, tokens, error)) return nlohmann::ordered_json{{"ok", false}, {"error", error}}.dump();
  const std::string verb = tokens.front().text;
  auto it = verbs_.find(verb);
  if (it == verbs_.end())
    return nlohmann::ordered_json{{"ok", false}, {"error", "unknown command \"" + verb + "\""}}.dump();
  DriverArgs args(tokens.begin() + 1, tokens.end());
  try {
    nlohmann::json extra = it->second.verb(args);
    reply = {{"ok", true}};
    if (extra.is_object())
      for (auto& [k, v] : extra.items()) reply[k] = v;
  } catch (const DriverError& e) {
    reply = {{"ok", false}, {"error", std::string(e.what()) + " (usage: " + it->second.usage + ")"}};
  } catch (const std::exception& e) {
    reply = {{"ok", false}, {"error", e.what()}};
  }
  // "ok" first, then the verb's members in their own order.
  nlohmann::ordered_json out;
  out["ok"] = reply["ok"];
  for (auto& [k, v] : reply.items())
    if (k != "ok") out[k] = v;
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
struct CallEntry {
  int arity;
  CallRegistry::Fn fn;
};
std::map<std::string, CallEntry>& Calls() {
  static std::map<std::string, CallEntry> c;
  return c;
}
}  // namespace

void CallRegistry::Add(const std::string& name, int arity, Fn fn) { Calls()[name] = {arity, std::move(fn)}; }
bool CallRegistry::Has(const std::string& name) { return Calls().count(name) > 0; }

nlohmann::json CallRegistry::Call(const std::string& name, const DriverArgs& args) {
  auto it = Calls().find(name);
  if (it == Calls().end()) throw DriverError("no operation \"" + name + "\"");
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
