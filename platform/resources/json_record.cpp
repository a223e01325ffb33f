#include "platform/resources/json_record.h"

#include <cmath>
#include <limits>

namespace eng {

std::string JsonIn::Kind(const nlohmann::json& v) {
  if (v.is_number_integer()) return "an integer";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "text";
  if (v.is_boolean()) return "true/false";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "null";
}

void JsonIn::Read(const nlohmann::json& v, const std::string& path, int& out) {
  if (!v.is_number_integer()) throw JsonFieldError(path, "expected an integer, found " + Kind(v));
  int64_t x = v.get<int64_t>();
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
    throw JsonFieldError(path, "integer out of range");
  if (x < INT32_MIN || x > INT32_MAX) throw JsonFieldError(path, "integer out of range");
  out = static_cast<int>(x);
}

void JsonIn::Read(const nlohmann::json& v, const std::string& path, int64_t& out) {
  if (!v.is_number_integer()) throw JsonFieldError(path, "expected an integer, found " + Kind(v));
  out = v.get<int64_t>();
}

void JsonIn::Read(const nlohmann::json& v, const std::string& path, double& out) {
  if (!v.is_number()) throw JsonFieldError(path, "expected a number, found " + Kind(v));
  out = v.get<double>();
}

void JsonIn::Read(const nlohmann::json& v, const std::string& path, float& out) {
  double d = 0;
  Read(v, path, d);
  out = static_cast<float>(d);
}

void JsonIn::Read(const nlohmann::json& v, const std::string& path, bool& out) {
  if (!v.is_boolean()) throw JsonFieldError(path, "expected true or false, found " + Kind(v));
  out = v.get<bool>();
}

void JsonIn::Read(const nlohmann::json& v, const std::string& path, std::string& out) {
  if (!v.is_string()) throw JsonFieldError(path, "expected text, found " + Kind(v));
  out = v.get<std::string>();
}

namespace {

// A small walker over JSON text that finds where a value starts.
struct Walker {
  const std::string& s;
  size_t i = 0;
  void Ws() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  bool String(std::string* out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\' && i + 1 < s.size()) {
        if (out) out->push_back(s[i + 1]);
        i += 2;
      } else {
        if (out) out->push_back(s[i]);
        ++i;
      }
    }
    ++i;
    return true;
  }
  bool Skip() {
    Ws();
    if (i >= s.size()) return false;
    char c = s[i];
    if (c == '"') return String(nullptr);
    if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      ++i;
      Ws();
      if (i < s.size() && s[i] == close) {
        ++i;
        return true;
      }
      for (;;) {
        if (c == '{') {
          Ws();
          if (!String(nullptr)) return false;
          Ws();
          if (i >= s.size() || s[i] != ':') return false;
          ++i;
        }
        if (!Skip()) return false;
        Ws();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == close) {
          ++i;
          return true;
        }
        return false;
      }
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' &&
           s[i] != '\r' && s[i] != '\t')
      ++i;
    return true;
  }
  // Moves to the start of member `key` (object) or element `key` (array).
  bool Enter(const std::string& key) {
    Ws();
    if (i >= s.size()) return false;
    if (s[i] == '{') {
      ++i;
      for (;;) {
        Ws();
        std::string k;
        if (!String(&k)) return false;
        Ws();
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        Ws();
        if (k == key) return true;
        if (!Skip()) return false;
        Ws();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        return false;
      }
    }
    if (s[i] == '[') {
      ++i;
      long want = std::strtol(key.c_str(), nullptr, 10);
      for (long n = 0;; ++n) {
        Ws();
        if (n == want) return true;
        if (!Skip()) return false;
        Ws();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        return false;
      }
    }
    return false;
  }
};

}  // namespace

std::pair<int, int> LocateJsonPointer(const std::string& text, const std::string& pointer) {
  Walker w{text};
  size_t p = 0;
  while (p < pointer.size()) {
    if (pointer[p] == '/') ++p;
    size_t q = pointer.find('/', p);
    std::string key = pointer.substr(p, q == std::string::npos ? std::string::npos : q - p);
    if (!w.Enter(key)) return {0, 0};
    if (q == std::string::npos) break;
    p = q;
  }
  w.Ws();
  int line = 1, col = 1;
  for (size_t i = 0; i < w.i && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

}  // namespace eng
