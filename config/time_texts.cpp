// Dates and time texts: today's date, moments of the wall clock, spans between them, and clock texts.
#include "config/time_texts.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

// At least two digits, like "{0:D2}".
std::string D2(int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, "0");
  return v < 0 ? "-" + digits : digits;
}

std::string Pad(int v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Wall-clock seconds of a local date and time, counted as if every day had 24 hours: differences of
// these are what a calendar shows, whatever daylight saving did in between.
int64_t CivilSeconds(int y, int mo, int d, int h, int mi, int s) {
  return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

int64_t NowCivilSeconds() {
  std::tm t = eng::WallClock::Now();
  return CivilSeconds(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// "yyyy-MM-dd-HH:mm:ss" (fields may have fewer digits) as civil seconds.
std::optional<int64_t> ParseStamp(const std::string& text) {
  int v[6] = {};
  const char seps[5] = {'-', '-', '-', ':', ':'};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 6; ++i) {
    const char* start = p;
    auto r = std::from_chars(p, end, v[i]);
    if (r.ec != std::errc() || r.ptr == start || r.ptr - start > (i == 0 ? 4 : 2) || *start == '-') return std::nullopt;
    p = r.ptr;
    if (i < 5) {
      if (p == end || *p != seps[i]) return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y = v[0], mo = v[1], d = v[2];
  if (y < 1 || mo < 1 || mo > 12 || d < 1) return std::nullopt;
  int dim = kDays[mo - 1] + (mo == 2 && LeapYear(y) ? 1 : 0);
  if (d > dim || v[3] > 23 || v[4] > 59 || v[5] > 59) return std::nullopt;
  return CivilSeconds(y, mo, d, v[3], v[4], v[5]);
}

// The whole part of a time in any unit, cut toward zero. A float can hold far more than an int64 (and
// not-a-number): held within 1e18 either way, and not-a-number counts as 0, so the cast stays defined.
int64_t Whole(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -1e18, 1e18));
}

int ClampToInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

int64_t SecondsSince(const std::string& time) {
  auto then = ParseStamp(time);
  if (!then) {
    eng::Log::Write("ZK_Config: \"" + time + "\" is not a yyyy-MM-dd-HH:mm:ss moment; counted as now");
    return 0;
  }
  return NowCivilSeconds() - *then;
}

}  // namespace

std::string TimeTexts::GetToday() {
  std::tm t = eng::WallClock::Now();
  return Pad(t.tm_year + 1900, 4) + "-" + Pad(t.tm_mon + 1, 2) + "-" + Pad(t.tm_mday, 2);
}

std::string TimeTexts::GetTodayTime() {
  std::tm t = eng::WallClock::Now();
  return Pad(t.tm_year + 1900, 4) + "-" + Pad(t.tm_mon + 1, 2) + "-" + Pad(t.tm_mday, 2) + "-" + Pad(t.tm_hour, 2) +
         ":" + Pad(t.tm_min, 2) + ":" + Pad(t.tm_sec, 2);
}

int TimeTexts::GetTimeDifference_Days(const std::string& time) { return ClampToInt(SecondsSince(time) / 86400); }

int TimeTexts::GetTimeDifference_Seconds(const std::string& time) { return ClampToInt(SecondsSince(time)); }

std::string TimeTexts::GetTimeText_Second(float t) { return D2(Whole(t)); }

std::string TimeTexts::GetTimeText_Minute(float t) {
  const double s = t;
  const int64_t m = Whole(s / 60);
  return D2(m) + ":" + D2(Whole(s - 60.0 * m));
}

std::string TimeTexts::GetTimeText_Hour(float t) {
  const double s = t;
  const int64_t h = Whole(s / 3600);
  const int64_t m = Whole((s - 3600.0 * h) / 60);
  return D2(h) + ":" + D2(m) + ":" + D2(Whole(s - 3600.0 * h - 60.0 * m));
}
