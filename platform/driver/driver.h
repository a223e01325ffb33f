#pragma once
// The automation driver: one command per line, one JSON reply per command (docs/driver.md).
// Lines starting with '#' and blank lines are skipped. Arguments are separated by spaces; a text
// argument with spaces goes in double quotes (\" and \\ escape inside quotes).
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct DriverToken {
  std::string text;
  bool quoted = false;
};
using DriverArgs = std::vector<DriverToken>;

// Thrown by a verb to answer {"ok": false, "error": what}.
struct DriverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Converting a token to a C++ argument, strictly.
int DriverInt(const DriverToken& t);
// A whole number written in decimal digits (an optional sign) from `lo` to `hi`.
long long DriverInteger(const DriverToken& t, long long lo, long long hi);
double DriverNumber(const DriverToken& t);
bool DriverBool(const DriverToken& t);

class Driver {
 public:
  // A verb returns the extra members of its reply (an object, or null for none).
  using Verb = std::function<nlohmann::json(const DriverArgs&)>;
  void AddVerb(const std::string& name, const std::string& usage, Verb verb);
  bool HasVerb(const std::string& name) const { return verbs_.count(name) > 0; }
  // Runs one line; returns the reply, or "" for a skipped line.
  std::string RunLine(const std::string& line);
  static bool Tokenize(const std::string& line, DriverArgs& out, std::string& error);

  // Fields of the "state" reply, each computed when asked; a field whose getter answers
  // nlohmann::json(nlohmann::json::value_t::discarded) is left out of that reply.
  void AddStateField(const std::string& name, std::function<nlohmann::json()> get);
  nlohmann::json State() const;

  bool quitRequested = false;

 private:
  struct Entry {
    std::string usage;
    Verb verb;
  };
  std::map<std::string, Entry> verbs_;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> state_;
};

// Operations reachable through "call NAME ARG...": every plain-argument operation of the game's
// progress store and configuration service registers itself here by its name in the code.
class CallRegistry {
 public:
  using Fn = std::function<nlohmann::json(const DriverArgs&)>;
  static void Add(const std::string& name, int arity, Fn fn);
  template <class R, class... A>
  static void Add(const std::string& name, R (*f)(A...)) {
    Add(name, sizeof...(A), [f](const DriverArgs& args) { return Invoke(f, args, std::index_sequence_for<A...>{}); });
  }
  static bool Has(const std::string& name);
  static nlohmann::json Call(const std::string& name, const DriverArgs& args);
  static std::vector<std::string> Names();
  // Forgets every registered call.
  static void Clear();

 private:
  template <class T>
  static auto Convert(const DriverToken& t) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
      return DriverBool(t);
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
      return static_cast<U>(DriverInt(t));
    else if constexpr (std::is_floating_point_v<U>)
      return static_cast<U>(DriverNumber(t));
    else
      return std::string(t.text);
  }
  template <class R, class... A, size_t... I>
  static nlohmann::json Invoke(R (*f)(A...), const DriverArgs& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      f(Convert<A>(args[I])...);
      return nullptr;
    } else if constexpr (std::is_enum_v<R>) {
      return static_cast<int>(f(Convert<A>(args[I])...));
    } else {
      return nlohmann::json(f(Convert<A>(args[I])...));
    }
  }
};

}  // namespace eng
