/*
 * Converts between numbers and decimal text through from_chars and to_chars, which ignore the
 * locale. Both parsers trim the text, drop a leading plus and then insist that the whole rest is
 * one number, giving nothing instead of a partial result. Format picks between plain and exponent
 * notation by the size of the value.
 */
#include "config/decimal_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Drops a leading "+" in front of a digit or a point (from_chars takes "-" only).
std::string_view DropPlus(std::string_view s) {
  // "+5" becomes "5", but "+-5" keeps its plus so that from_chars rejects it rather than reading
  // -5.
  if (s.size() >= 2 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

}  // namespace

std::optional<double> DecimalText::Parse(std::string_view text) {
  std::string_view s = DropPlus(Trim(text));
  if (s.empty()) return std::nullopt;
  // Only digits, sign, point and exponent: from_chars would also take "inf", "nan" and hex digits.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so "1-2" would pass as 1 without the
  // test on end.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> DecimalText::ParseInt(std::string_view text) {
  std::string_view s = DropPlus(Trim(text));
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string DecimalText::Format(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // also for -0
  char buf[64];
  // The shortest digits that read back as the value, in exponent form: "d.ddde+XX".
  auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, sci.ptr);
  size_t e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  // 123456 has exponent 5 and is written plainly; 2.5e-6 has exponent -6 and becomes "2.5E-06",
  // its exponent padded to two digits.
  if (exponent >= 15 || exponent < -5) {
    std::string mantissa = s.substr(0, e);
    int mag = exponent < 0 ? -exponent : exponent;
    std::string digits = std::to_string(mag);
    if (digits.size() < 2) digits.insert(0, "0");
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
  }
  // Reusing buf is fine because s holds its own copy, and the exponent limits keep the plain form
  // well under 64 characters.
  auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, fixed.ptr);
}

int DecimalText::SatAdd(int a, int b) {
  // The sum of two 32-bit values fits 64 bits, so it can be compared with the limits before
  // narrowing.
  int64_t r = static_cast<int64_t>(a) + b;
  if (r > INT_MAX) return INT_MAX;
  if (r < INT_MIN) return INT_MIN;
  return static_cast<int>(r);
}
