// The configuration service: dates and time texts, the short number form, geometry, the economy
// formulas, achievements and the day rollover.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "config/decimal_text.h"
#include "config/game_config.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "progress/user_data.h"

namespace {

// At least two digits, like "{0:D2}".
std::string D2(int64_t v) {
  // Negating cannot overflow, as the callers pass results of Whole, held within 1e18. The sign is
  // put on after the padding: -5 gives "-05".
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
  // January and February count as the last months of the year before, which puts the leap day at
  // the year's end. For 1970-01-01 that gives year 1969, era 4, year of era 369 and day 306, so 4
  // * 146097 + 135080 - 719468 = 0.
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
  // tm counts years from 1900 and months from 0, while CivilSeconds takes calendar numbers.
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
    // from_chars accepts a minus sign, so a leading one is refused here; the time fields then need
    // only their upper limits checked below. The year may have up to four digits, the other fields
    // up to two.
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
  // With the leap day added, 2024-02-29 passes and 2023-02-29 is refused.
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

// A count of seconds leaves the int range after about 68 years; older stamps then give INT_MAX
// instead of a wrapped value.
int ClampToInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Negative for a moment still to come. A date without a time, such as GetToday writes, does not
// parse here and so gives 0.
int64_t SecondsSince(const std::string& time) {
  auto then = ParseStamp(time);
  if (!then) {
    eng::Log::Write("ZK_Config: \"" + time + "\" is not a yyyy-MM-dd-HH:mm:ss moment; counted as now");
    return 0;
  }
  return NowCivilSeconds() - *then;
}

}  // namespace

// ------------------------------------------------------------------------------------------ dates

std::string TimeTexts::GetToday() {
  // One clock reading supplies all three parts, so they belong to the same day even at midnight.
  std::tm t = eng::WallClock::Now();
  return Pad(t.tm_year + 1900, 4) + "-" + Pad(t.tm_mon + 1, 2) + "-" + Pad(t.tm_mday, 2);
}

std::string TimeTexts::GetTodayTime() {
  // The text has the form ParseStamp reads, so a stored result can be passed to the
  // GetTimeDifference methods.
  std::tm t = eng::WallClock::Now();
  return Pad(t.tm_year + 1900, 4) + "-" + Pad(t.tm_mon + 1, 2) + "-" + Pad(t.tm_mday, 2) + "-" + Pad(t.tm_hour, 2) +
         ":" + Pad(t.tm_min, 2) + ":" + Pad(t.tm_sec, 2);
}

// Counts full spans of 24 hours, not changes of date: from 23:00 to 01:00 the next day is 7200
// seconds, which gives 0.
int TimeTexts::GetTimeDifference_Days(const std::string& time) { return ClampToInt(SecondsSince(time) / 86400); }

int TimeTexts::GetTimeDifference_Seconds(const std::string& time) { return ClampToInt(SecondsSince(time)); }

std::string TimeTexts::GetTimeText_Second(float t) { return D2(Whole(t)); }

std::string TimeTexts::GetTimeText_Minute(float t) {
  const double s = t;
  // Minutes do not roll over into hours: 3725.5 seconds give m = 62 and a rest of 5.5, shown as
  // "62:05".
  const int64_t m = Whole(s / 60);
  return D2(m) + ":" + D2(Whole(s - 60.0 * m));
}

std::string TimeTexts::GetTimeText_Hour(float t) {
  const double s = t;
  const int64_t h = Whole(s / 3600);
  // Each unit is taken from what the larger ones leave: 3725.5 seconds give h = 1, then 125.5 / 60
  // cut to m = 2, then 5.5, shown as "01:02:05".
  const int64_t m = Whole((s - 3600.0 * h) / 60);
  return D2(h) + ":" + D2(m) + ":" + D2(Whole(s - 3600.0 * h - 60.0 * m));
}

// ---------------------------------------------------------------------------- numbers, geometry

std::string NumberForms::ShortForm(double num, int decimals) {
  if (!std::isfinite(num)) return "";
  // The decimals are taken from the one group of three digits after the head, so there are at most
  // three to show.
  decimals = std::clamp(decimals, 0, 3);
  // The number with two decimals, then its whole part in groups of three.
  char buf[512];
  // Rounding happens before grouping, so 999.999 prints as "1000.00" and ends up as "1K". The
  // buffer has room for the largest finite double, which has 309 digits before the point.
  auto r = std::to_chars(buf, buf + sizeof buf, num, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return "";
  std::string_view printed(buf, static_cast<size_t>(r.ptr - buf));
  std::string sign;
  if (!printed.empty() && printed.front() == '-') {
    sign = "-";
    printed.remove_prefix(1);
  }
  std::string_view whole = printed.substr(0, printed.find('.'));
  // 1234567 has 7 digits, so n = 3 and head = 1; with two decimals the result is "1.23M".
  const size_t n = (whole.size() + 2) / 3;  // parts once grouped
  // Below 1000 the fraction is dropped whatever `decimals` asks for: 12.75 gives "12".
  if (n == 1) return sign + std::string(whole);
  // From 22 digits up there is no suffix left in the table.
  if (n > 7) return "";
  const size_t head = whole.size() - 3 * (n - 1);
  std::string out = sign + std::string(whole.substr(0, head));
  if (decimals > 0) {
    // The digits are cut, not rounded: 1999 with one decimal gives "1.9K". Zeros at the end are
    // then dropped, so 1500 with two decimals gives "1.5K".
    std::string digits(whole.substr(head, static_cast<size_t>(decimals)));
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += "." + digits;
  }
  // Indexed by n, which is 2 to 7 here; the two empty entries only keep the index direct.
  static const char* const kSuffix[8] = {"", "", "K", "M", "B", "T", "E+15", "E+18"};
  return out + kSuffix[n];
}

std::string NumberForms::ShortForm(const std::string& num, int decimals) {
  auto v = DecimalText::Parse(num);
  return v ? ShortForm(*v, decimals) : std::string();
}

float NumberForms::Angle360(eng::Vec3 from, eng::Vec3 to) {
  const float sqrFrom = from.x * from.x + from.y * from.y + from.z * from.z;
  const float sqrTo = to.x * to.x + to.y * to.y + to.z * to.z;
  const float denominator = std::sqrt(sqrFrom * sqrTo);
  float angle = 0.f;
  // A vector of almost no length has no direction; the angle then stays 0 and the division by zero
  // is avoided.
  if (denominator >= 1e-15f) {
    // Rounding can push the quotient just past 1 or -1, where the arc cosine is undefined.
    const float dot = std::clamp((from.x * to.x + from.y * to.y + from.z * to.z) / denominator, -1.f, 1.f);
    angle = eng::det::Acos(dot) * eng::kRad2Deg;
  }
  const float crossZ = from.x * to.y - from.y * to.x;
  // The angle runs counter-clockwise around z: from (1,0,0), the vector (0,1,0) gives 90 and
  // (0,-1,0) gives 270. A cross product of 0 takes the second branch, so equal directions give
  // 360, not 0.
  return crossZ > 0.f ? angle : 360.f - angle;
}

// ------------------------------------------------------------------------------------- economy

std::string Economy::GetGoldLottoPrice() {
  // Widened before the multiplication so that a large count cannot overflow an int. Three draws
  // give 11000.
  return std::to_string(5000 + 2000 * static_cast<int64_t>(UserData::GetGoldLottoNum()));
}

std::string Economy::GetAddGoldNum() { return "2000"; }

int Economy::GetLottoGold() { return 120 + 10 * eng::Random::Range(0, 8); }

int Economy::GetOpenGiftGold() { return 200 + 10 * eng::Random::Range(0, 8); }

std::string Economy::GetChallengeGold(int fallSum) { return std::to_string(fallSum); }

// -------------------------------------------------------------------------------- achievements

std::optional<std::vector<int>> Achievements::SplitTiers(const std::string& list) {
  std::vector<int> out;
  // An empty list is valid and has no tiers; in the loop it would reach ParseInt as empty text and
  // be refused.
  if (list.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t slash = list.find('/', start);
    auto v = DecimalText::ParseInt(
        std::string_view(list).substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    // One unreadable part, as in "10//50", refuses the whole list; leaving it out would move the
    // later tiers to a wrong index.
    if (!v) return std::nullopt;
    out.push_back(*v);
    if (slash == std::string::npos) return out;
    start = slash + 1;
  }
}

// Only the first entry of this type advances, and an unknown type changes nothing. The progress is
// stored first because AnnounceReachedTiers reads it back from UserData.
void Achievements::AddProgress(const std::string& type, int num) {
  for (const AchieveData& a : achieveConfig.achieves)
    if (a.type == type) {
      UserData::AddAchieveProgress(a.id, num);
      AnnounceReachedTiers(a);
      return;
    }
}

void Achievements::SetProgress(const std::string& type, int num) {
  for (const AchieveData& a : achieveConfig.achieves)
    if (a.type == type) {
      UserData::SetAchieveProgress(a.id, num);
      AnnounceReachedTiers(a);
      return;
    }
}

AchievementLinks& AchievementLinks::Get() {
  static AchievementLinks links;
  return links;
}

void Achievements::AnnounceReachedTiers(const AchieveData& data) {
  auto targets = SplitTiers(data.target);
  auto rewards = SplitTiers(data.reward);
  if (!targets || !rewards) return;
  const int progress = UserData::GetAchieveProgress(data.id);
  // A tier needs both a target and a reward, so surplus entries of the longer list are ignored.
  const size_t tiers = std::min(targets->size(), rewards->size());
  for (size_t i = 0; i < tiers; ++i) {
    if ((*rewards)[i] == 0) continue;
    const int tier = static_cast<int>(i);
    // At most one tier is announced per call, the lowest first. With targets 10/50/100, progress
    // 60 and nothing announced yet, this call takes tier 0 and tier 1 waits for the next.
    if (progress >= (*targets)[i] && !UserData::IsPromptAchieve(data.id, tier)) {
      // Stored first, so the tier counts as announced whatever the screen does.
      UserData::SetAchieveIsPrompt(data.id, tier, 1);
      if (auto& open = AchievementLinks::Get().OpenAchievePrompt) open(data, tier, progress, (*targets)[i]);
      return;
    }
  }
}

bool Achievements::IsTierClaimable(const AchieveData& a, int tier) {
  auto targets = SplitTiers(a.target);
  auto rewards = SplitTiers(a.reward);
  if (!targets || !rewards || tier < 0 || tier >= static_cast<int>(std::min(targets->size(), rewards->size())))
    return false;
  const int reward = (*rewards)[tier];
  // Rewards outside 1 to 3 cannot be claimed, even when the target is reached.
  return reward >= 1 && reward <= 3 && UserData::GetAchieveProgress(a.id) >= (*targets)[tier] &&
         !UserData::IsDrawAchieve(a.id, tier);
}

bool Achievements::AnyRewardToClaim() {
  for (const AchieveData& a : achieveConfig.achieves) {
    if (a.daily == 2) continue;
    auto targets = SplitTiers(a.target);
    // An unreadable target list counts as having no tiers. Tiers beyond the reward list are turned
    // down by the range check in IsTierClaimable.
    const int tiers = targets ? static_cast<int>(targets->size()) : 0;
    for (int i = 0; i < tiers; ++i)
      if (IsTierClaimable(a, i)) return true;
  }
  return false;
}

// ----------------------------------------------------------------------------------- day rollover

void DailyRollover::Run() {
  // This check keeps a second run on the same day from counting another login day.
  if (!UserData::IsPassDay()) return;
  UserData::SetIsSign(0);
  UserData::SetShareSum(0);
  UserData::AddContinuousLoginDays();
  UserData::RefreshEveryDay_LevelNum();
  UserData::SetEveryDay_LoginGameNum(1);
  UserData::SetEveryDay_RewardAdvert(0);
  UserData::SetToday();
}
