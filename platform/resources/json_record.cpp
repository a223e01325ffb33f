#include "platform/resources/json_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace eng {

size_t Utf8CharAt(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  if (i >= s.size()) return 0;
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range the second byte may take
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong below U+0800
    if (c == 0xED) hi = 0x9F;  // U+D800 to U+DFFF
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;  // overlong below U+10000
    if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + len > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return len;
}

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

// Line and column (1-based) of byte `at` of `text`.
std::pair<int, int> LineAndColumn(const std::string& text, size_t at) {
  int line = 1, col = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

// Reads the text without building anything and keeps the first error the reader reports.
struct ErrorOnlySax : nlohmann::json_sax<nlohmann::json> {
  size_t at = 0;
  std::string what;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    std::string text = e.what();
    if (auto p = text.find("syntax error"); p != std::string::npos) {
      // The reader counts the character it stopped at as read.
      at = position > 0 ? position - 1 : 0;
      what = text.substr(p);
    } else {
      // A number too large: point at its first digit.
      at = position >= token.size() ? position - token.size() : 0;
      auto p2 = text.find("] ");
      what = p2 != std::string::npos ? text.substr(p2 + 2) : text;
    }
    return false;
  }
};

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
  // A member's name and its colon.
  bool Key() {
    Ws();
    if (!String(nullptr)) return false;
    Ws();
    if (i >= s.size() || s[i] != ':') return false;
    ++i;
    return true;
  }
  // Moves past one value. Without recursion: a value nested thousands deep must not use up the stack.
  bool Skip() {
    std::vector<char> open;  // the closing brackets still to come, innermost last
    for (;;) {
      Ws();
      if (i >= s.size()) return false;
      char c = s[i];
      if (c == '"') {
        String(nullptr);
      } else if (c == '{' || c == '[') {
        const char close = c == '{' ? '}' : ']';
        ++i;
        Ws();
        if (i < s.size() && s[i] == close) {
          ++i;
        } else {
          open.push_back(close);
          if (c == '{' && !Key()) return false;
          continue;  // the first member's value
        }
      } else {
        while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' &&
               s[i] != '\r' && s[i] != '\t')
          ++i;
      }
      // After a value: the next member, or the ends of the containers it closes.
      for (;;) {
        if (open.empty()) return true;
        Ws();
        if (i < s.size() && s[i] == ',') {
          ++i;
          if (open.back() == '}' && !Key()) return false;
          break;
        }
        if (i < s.size() && s[i] == open.back()) {
          ++i;
          open.pop_back();
          continue;
        }
        return false;
      }
    }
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

std::string DescribeJsonParseError(const std::string& text, const std::string& file) {
  ErrorOnlySax sax;
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text, &sax);
  } catch (const std::exception& e) {
    sax.what = e.what();
  }
  if (parsed || sax.what.empty()) sax.what = "not JSON";
  // The reader quotes what it last read, which can be anything: a control character there would break
  // the message's line and bytes that are not UTF-8 garble the terminal, so both are written out.
  std::string what;
  const std::string& w = sax.what;
  for (size_t i = 0; i < w.size();) {
    unsigned char u = static_cast<unsigned char>(w[i]);
    size_t len = Utf8CharAt(w, i);
    bool whole = len > 0;
    if (!whole) len = 1;
    char buf[12];
    if (u < 0x20 || u == 0x7f) {
      std::snprintf(buf, sizeof buf, "<U+%04X>", u);
      what += buf;
      ++i;
    } else if (!whole) {
      std::snprintf(buf, sizeof buf, "<0x%02X>", u);
      what += buf;
      ++i;
    } else {
      what.append(w, i, len);
      i += len;
    }
  }
  auto [line, col] = LineAndColumn(text, std::min(sax.at, text.size()));
  return file + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
}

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
  return LineAndColumn(text, w.i);
}

}  // namespace eng
