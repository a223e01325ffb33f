// The short form of gold amounts and the full-turn angle between two directions.
#include "config/number_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "config/decimal_text.h"
#include "platform/core/det_math.h"

// Works on the printed digits: 1234567 with 2 decimals has three groups, a head of "1" and digits
// "23", giving 1.23M.
std::string NumberForms::ShortForm(double num, int decimals) {
  if (!std::isfinite(num)) return "";
  decimals = std::clamp(decimals, 0, 3);
  // The number with two decimals, then its whole part in groups of three.
  char buf[512];
  // This rounds to two decimals before any digits are cut, so 999.999 prints as 1000.00 and gives
  // 1K.
  auto r = std::to_chars(buf, buf + sizeof buf, num, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return "";
  std::string_view printed(buf, static_cast<size_t>(r.ptr - buf));
  std::string sign;
  if (!printed.empty() && printed.front() == '-') {
    sign = "-";
    printed.remove_prefix(1);
  }
  std::string_view whole = printed.substr(0, printed.find('.'));
  const size_t n = (whole.size() + 2) / 3;  // parts once grouped
  // Below 1000 the fraction is dropped whatever decimals says: 999.5 gives 999.
  if (n == 1) return sign + std::string(whole);
  if (n > 7) return "";
  const size_t head = whole.size() - 3 * (n - 1);
  std::string out = sign + std::string(whole.substr(0, head));
  // Trailing zeros go, inner ones stay: 1050 gives 1K with one decimal and 1.05K with two.
  if (decimals > 0) {
    std::string digits(whole.substr(head, static_cast<size_t>(decimals)));
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += "." + digits;
  }
  static const char* const kSuffix[8] = {"", "", "K", "M", "B", "T", "E+15", "E+18"};
  return out + kSuffix[n];
}

std::string NumberForms::ShortForm(const std::string& num, int decimals) {
  auto v = DecimalText::Parse(num);
  return v ? ShortForm(*v, decimals) : std::string();
}

// Acos only covers 0 to 180, so the sign of the z cross product picks the side: from (1,0) to
// (0,1) gives 90, to (0,-1) gives 270. A zero vector gives 360.
float NumberForms::Angle360(eng::Vec3 from, eng::Vec3 to) {
  const float sqrFrom = from.x * from.x + from.y * from.y + from.z * from.z;
  const float sqrTo = to.x * to.x + to.y * to.y + to.z * to.z;
  const float denominator = std::sqrt(sqrFrom * sqrTo);
  float angle = 0.f;
  if (denominator >= 1e-15f) {
    // Rounding can push the quotient just past 1, where the arc cosine is undefined.
    const float dot = std::clamp((from.x * to.x + from.y * to.y + from.z * to.z) / denominator, -1.f, 1.f);
    angle = eng::det::Acos(dot) * eng::kRad2Deg;
  }
  const float crossZ = from.x * to.y - from.y * to.x;
  return crossZ > 0.f ? angle : 360.f - angle;
}
