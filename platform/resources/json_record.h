#pragma once
// Reading configuration records from JSON by field name, strictly: an integer field takes only a JSON
// integer, a number field any number, a text field a string, a list an array; a missing field keeps
// the record's default; fields the record does not know are accepted and ignored. A wrong type stops
// the read with an error that names the file, the line and column, and the field's path.
//
//   struct LevelData { int level = 0; std::string fallGoldValue; ENG_JSON_RECORD(LevelData, level, fallGoldValue) };
//   auto cfg = eng::ReadJsonRecord<LevelConfig>("Config/Levels", &error);
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonFieldError : std::runtime_error {
  JsonFieldError(std::string path, std::string what) : std::runtime_error(what), path(std::move(path)) {}
  std::string path;  // "/levels/3/fallGoldValue"
};

class JsonIn {
 public:
  JsonIn(const nlohmann::json& j, std::string path) : j_(j), path_(std::move(path)) {}
  const nlohmann::json& json() const { return j_; }
  const std::string& path() const { return path_; }

  template <class T>
  void Field(const char* name, T& out) const {
    auto it = j_.find(name);
    if (it == j_.end() || it->is_null()) return;
    Read(*it, path_ + "/" + name, out);
  }

  static void Read(const nlohmann::json& v, const std::string& path, int& out);
  static void Read(const nlohmann::json& v, const std::string& path, int64_t& out);
  static void Read(const nlohmann::json& v, const std::string& path, double& out);
  static void Read(const nlohmann::json& v, const std::string& path, float& out);
  static void Read(const nlohmann::json& v, const std::string& path, bool& out);
  static void Read(const nlohmann::json& v, const std::string& path, std::string& out);
  template <class T>
  static void Read(const nlohmann::json& v, const std::string& path, std::vector<T>& out) {
    if (!v.is_array()) throw JsonFieldError(path, "expected a list, found " + Kind(v));
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
      T item{};
      Read(v[i], path + "/" + std::to_string(i), item);
      out.push_back(std::move(item));
    }
  }
  // Records: anything with a FromJson(const JsonIn&) member.
  template <class T, class = decltype(std::declval<T&>().FromJson(std::declval<const JsonIn&>()))>
  static void Read(const nlohmann::json& v, const std::string& path, T& out) {
    if (!v.is_object()) throw JsonFieldError(path, "expected an object, found " + Kind(v));
    out.FromJson(JsonIn(v, path));
  }
  static std::string Kind(const nlohmann::json& v);

 private:
  const nlohmann::json& j_;
  std::string path_;
};

// The length of the well-formed UTF-8 character that starts at byte `i` of `s` (1 to 4), or 0 when the
// bytes there are none: an overlong form, a surrogate half, a code point above U+10FFFF, a stray or
// missing continuation byte.
size_t Utf8CharAt(std::string_view s, size_t i);

// Line and column (1-based) of the value at a JSON pointer path in `text`; {0, 0} when not found.
std::pair<int, int> LocateJsonPointer(const std::string& text, const std::string& pointer);

// Why `text` does not parse as JSON, as "FILE: line L, column C: what" (`file` names it); the place is
// where the reader stopped: the character it could not take, or the start of a number too large for a
// double.
std::string DescribeJsonParseError(const std::string& text, const std::string& file);

// Parses `text` (named `file` in messages) into a new T. On failure returns nothing and sets `error`.
template <class T>
std::optional<T> ParseJsonRecord(const std::string& text, const std::string& file, std::string* error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    // A syntax error, and also a number beyond a double's range ("1e999"), which the reader reports
    // as out of range rather than as a parse error.
    if (error) *error = DescribeJsonParseError(text, file);
    return std::nullopt;
  }
  T out{};
  try {
    JsonIn::Read(j, "", out);
  } catch (const JsonFieldError& e) {
    if (error) {
      auto [line, col] = LocateJsonPointer(text, e.path);
      *error = file + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": field " +
               (e.path.empty() ? std::string("/") : e.path) + ": " + e.what();
    }
    return std::nullopt;
  }
  return out;
}

}  // namespace eng

// Field list helper: ENG_JSON_RECORD(Type, a, b, c) gives Type a FromJson reading those fields.
#define ENG_JSON_EXPAND(x) x
#define ENG_JSON_GET_MACRO(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                           _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                           _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, NAME, ...)                               \
  NAME
#define ENG_JSON_F1(F, a) F(a)
#define ENG_JSON_F2(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F1(F, __VA_ARGS__))
#define ENG_JSON_F3(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F2(F, __VA_ARGS__))
#define ENG_JSON_F4(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F3(F, __VA_ARGS__))
#define ENG_JSON_F5(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F4(F, __VA_ARGS__))
#define ENG_JSON_F6(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F5(F, __VA_ARGS__))
#define ENG_JSON_F7(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F6(F, __VA_ARGS__))
#define ENG_JSON_F8(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F7(F, __VA_ARGS__))
#define ENG_JSON_F9(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F8(F, __VA_ARGS__))
#define ENG_JSON_F10(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F9(F, __VA_ARGS__))
#define ENG_JSON_F11(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F10(F, __VA_ARGS__))
#define ENG_JSON_F12(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F11(F, __VA_ARGS__))
#define ENG_JSON_F13(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F12(F, __VA_ARGS__))
#define ENG_JSON_F14(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F13(F, __VA_ARGS__))
#define ENG_JSON_F15(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F14(F, __VA_ARGS__))
#define ENG_JSON_F16(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F15(F, __VA_ARGS__))
#define ENG_JSON_F17(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F16(F, __VA_ARGS__))
#define ENG_JSON_F18(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F17(F, __VA_ARGS__))
#define ENG_JSON_F19(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F18(F, __VA_ARGS__))
#define ENG_JSON_F20(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F19(F, __VA_ARGS__))
#define ENG_JSON_F21(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F20(F, __VA_ARGS__))
#define ENG_JSON_F22(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F21(F, __VA_ARGS__))
#define ENG_JSON_F23(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F22(F, __VA_ARGS__))
#define ENG_JSON_F24(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F23(F, __VA_ARGS__))
#define ENG_JSON_F25(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F24(F, __VA_ARGS__))
#define ENG_JSON_F26(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F25(F, __VA_ARGS__))
#define ENG_JSON_F27(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F26(F, __VA_ARGS__))
#define ENG_JSON_F28(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F27(F, __VA_ARGS__))
#define ENG_JSON_F29(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F28(F, __VA_ARGS__))
#define ENG_JSON_F30(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F29(F, __VA_ARGS__))
#define ENG_JSON_F31(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F30(F, __VA_ARGS__))
#define ENG_JSON_F32(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F31(F, __VA_ARGS__))
#define ENG_JSON_F33(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F32(F, __VA_ARGS__))
#define ENG_JSON_F34(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F33(F, __VA_ARGS__))
#define ENG_JSON_F35(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F34(F, __VA_ARGS__))
#define ENG_JSON_F36(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F35(F, __VA_ARGS__))
#define ENG_JSON_F37(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F36(F, __VA_ARGS__))
#define ENG_JSON_F38(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F37(F, __VA_ARGS__))
#define ENG_JSON_F39(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F38(F, __VA_ARGS__))
#define ENG_JSON_F40(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F39(F, __VA_ARGS__))
#define ENG_JSON_F41(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F40(F, __VA_ARGS__))
#define ENG_JSON_F42(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F41(F, __VA_ARGS__))
#define ENG_JSON_F43(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F42(F, __VA_ARGS__))
#define ENG_JSON_F44(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F43(F, __VA_ARGS__))
#define ENG_JSON_F45(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F44(F, __VA_ARGS__))
#define ENG_JSON_F46(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F45(F, __VA_ARGS__))
#define ENG_JSON_F47(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F46(F, __VA_ARGS__))
#define ENG_JSON_F48(F, a, ...) F(a) ENG_JSON_EXPAND(ENG_JSON_F47(F, __VA_ARGS__))
#define ENG_JSON_FOR_EACH(F, ...)                                                                                     \
  ENG_JSON_EXPAND(ENG_JSON_GET_MACRO(                                                                                 \
      __VA_ARGS__, ENG_JSON_F48, ENG_JSON_F47, ENG_JSON_F46, ENG_JSON_F45, ENG_JSON_F44, ENG_JSON_F43, ENG_JSON_F42,  \
      ENG_JSON_F41, ENG_JSON_F40, ENG_JSON_F39, ENG_JSON_F38, ENG_JSON_F37, ENG_JSON_F36, ENG_JSON_F35, ENG_JSON_F34, \
      ENG_JSON_F33, ENG_JSON_F32, ENG_JSON_F31, ENG_JSON_F30, ENG_JSON_F29, ENG_JSON_F28, ENG_JSON_F27, ENG_JSON_F26, \
      ENG_JSON_F25, ENG_JSON_F24, ENG_JSON_F23, ENG_JSON_F22, ENG_JSON_F21, ENG_JSON_F20, ENG_JSON_F19, ENG_JSON_F18, \
      ENG_JSON_F17, ENG_JSON_F16, ENG_JSON_F15, ENG_JSON_F14, ENG_JSON_F13, ENG_JSON_F12, ENG_JSON_F11, ENG_JSON_F10, \
      ENG_JSON_F9, ENG_JSON_F8, ENG_JSON_F7, ENG_JSON_F6, ENG_JSON_F5, ENG_JSON_F4, ENG_JSON_F3, ENG_JSON_F2,         \
      ENG_JSON_F1)(F, __VA_ARGS__))
#define ENG_JSON_READ_FIELD(f) in.Field(#f, f);
#define ENG_JSON_RECORD(Type, ...) \
  void FromJson(const ::eng::JsonIn& in) { ENG_JSON_FOR_EACH(ENG_JSON_READ_FIELD, __VA_ARGS__) }
