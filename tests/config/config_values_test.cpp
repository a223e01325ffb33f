// The configuration service's pure helpers: the short number form, time texts, dates, angles, the
// weighted-draw lookup and the invariant decimal texts behind every gold amount.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/decimal_text.h"
#include "tests/config/config_test_util.h"

namespace {

// Digits are cut, not rounded, and trailing zeros dropped: 1999 is 1.999 thousand and gives
// "1.99K", while 1005 is cut to 1.00 and gives "1K". Each suffix covers a factor of 1000, up to
// E+18.
TEST(ConfigValues, ShortNumberForm) {
  struct Case {
    double num;
    int decimals;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {0, 2, "0"},
      {999, 2, "999"},
      {999.5, 2, "999"},   // below a thousand: the whole part only
      {999.996, 2, "1K"},  // printed with two decimals first: 1,000.00
      {1000, 2, "1K"},
      {1005, 2, "1K"},  // the dropped digits are zeros
      {1050, 2, "1.05K"},
      {1500, 2, "1.5K"},
      {1999, 2, "1.99K"},  // cut, never rounded up
      {1234567, 2, "1.23M"},
      {1234567, 0, "1M"},
      {1234567, 3, "1.234M"},
      {1234567, 1, "1.2M"},
      {2500000, 2, "2.5M"},
      {1e9, 2, "1B"},
      {3.21e12, 2, "3.21T"},
      {4.5e15, 2, "4.5E+15"},
      {7e18, 2, "7E+18"},
      {999999999999999868928.0, 2, "999.99E+18"},  // the largest double below 1e21
      {1e21, 2, ""},                               // beyond the suffixes
      {-1500, 2, "-1.5K"},
      {-12, 2, "-12"},
      {1234567, 9, "1.234M"},  // decimals are at most 3
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberForms::ShortForm(c.num, c.decimals), c.expected) << c.num << " with " << c.decimals;

  struct TextCase {
    const char* text;
    const char* expected;
  };
  // The text form reads the number first. Spaces around it are allowed, but a text that is no
  // plain number, including one with a thousands comma, gives an empty text instead of "0".
  const std::vector<TextCase> texts = {
      {"1000", "1K"}, {"1050", "1.05K"}, {"  2500000 ", "2.5M"}, {"0", "0"}, {"abc", ""}, {"", ""}, {"1,000", ""},
  };
  for (const auto& t : texts) EXPECT_EQ(NumberForms::ShortForm(std::string(t.text), 2), t.expected) << t.text;
  // Not-a-number and infinity have no short form either and give the same empty text.
  EXPECT_EQ(NumberForms::ShortForm(std::nan(""), 2), "");
  EXPECT_EQ(NumberForms::ShortForm(INFINITY, 2), "");
}

// Fractions of a second are cut, so 5.9 shows as 05. The largest unit of each form is not wrapped:
// 3725 s is 62:05 in minutes and 01:02:05 in hours, and 360000 s needs three digits for its 100
// hours.
TEST(ConfigValues, TimeTexts) {
  struct Case {
    float t;
    const char* second;
    const char* minute;
    const char* hour;
  };
  const std::vector<Case> cases = {
      {0, "00", "00:00", "00:00:00"},       {5.9f, "05", "00:05", "00:00:05"},
      {75.9f, "75", "01:15", "00:01:15"},   {3725, "3725", "62:05", "01:02:05"},
      {6000, "6000", "100:00", "01:40:00"}, {360000, "360000", "6000:00", "100:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeTexts::GetTimeText_Second(c.t), c.second) << c.t;
    EXPECT_EQ(TimeTexts::GetTimeText_Minute(c.t), c.minute) << c.t;
    EXPECT_EQ(TimeTexts::GetTimeText_Hour(c.t), c.hour) << c.t;
  }
}

class ConfigDates : public cfgtest::CleanState {};

// The clock stands still on a leap day, so the seconds can be compared exactly. Differences are
// now minus then, and days count whole spans of 86400 s: 86399 s is 0 days, 169200 s is 1. From
// 2023-02-28 it is 366 days, because February 29 is counted.
TEST_F(ConfigDates, TodayAndDifferencesOnTheWallClock) {
  eng::WallClock::Set(2024, 2, 29, 7, 5, 9);
  eng::WallClock::SetFrozen(true);
  EXPECT_EQ(TimeTexts::GetToday(), "2024-02-29");
  EXPECT_EQ(TimeTexts::GetTodayTime(), "2024-02-29-07:05:09");

  struct Case {
    const char* then;
    int days;
    int seconds;
  };
  const std::vector<Case> cases = {
      {"2024-02-29-07:05:09", 0, 0},       {"2024-02-29-07:05:00", 0, 9},
      {"2024-02-28-07:05:10", 0, 86399},                                        // 23:59:59 ago: no whole day
      {"2024-02-28-07:05:09", 1, 86400},   {"2024-02-27-08:05:09", 1, 169200},  // one day 23 hours
      {"2024-02-27-07:05:09", 2, 172800},  {"2023-02-28-07:05:09", 366, 366 * 86400},
      {"2024-03-01-07:05:09", -1, -86400},  // a moment ahead of the clock
      {"2024-2-9-7:5:9", 20, 20 * 86400},   // fields without leading zeros read too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeTexts::GetTimeDifference_Days(c.then), c.days) << c.then;
    EXPECT_EQ(TimeTexts::GetTimeDifference_Seconds(c.then), c.seconds) << c.then;
  }
  // The default stamp of the store lies years back and still fits.
  EXPECT_GT(TimeTexts::GetTimeDifference_Seconds("2011-11-11-00:00:00"), 12 * 365 * 86400);

  // A difference of 0 is also the right answer for the present moment, so the log line is what
  // tells an unreadable text apart. Each of the seven texts is tried by two calls, hence at least
  // 7 lines.
  eng::LogCapture log;
  for (const char* bad : {"", "2024-02-30-00:00:00", "2024-02-29", "2024-02-29-24:00:00", "yesterday",
                          "2024-02-29-07:05:09x", "-2024-02-29-07:05:09"}) {
    EXPECT_EQ(TimeTexts::GetTimeDifference_Seconds(bad), 0) << bad;
    EXPECT_EQ(TimeTexts::GetTimeDifference_Days(bad), 0) << bad;
  }
  EXPECT_GE(log.Count("not a yyyy-MM-dd-HH:mm:ss moment"), 7);
}

// Results lie above 0 and up to 360: equal directions give 360, not 0, and so does a zero vector.
// From up, left is 90 and right is 270. Length plays no part, as the case with {0, 3, 0} shows.
TEST(ConfigValues, Angle360RunsCounterClockwiseFromTheFirstDirection) {
  struct Case {
    eng::Vec3 from, to;
    float expected;
  };
  const std::vector<Case> cases = {
      {{0, 1, 0}, {-1, 0, 0}, 90},  {{0, 1, 0}, {1, 0, 0}, 270},
      {{0, 1, 0}, {0, -1, 0}, 180}, {{0, 1, 0}, {0, 3, 0}, 360},  // equal directions
      {{0, 1, 0}, {-1, 1, 0}, 45},  {{0, 1, 0}, {1, 1, 0}, 315},
      {{1, 0, 0}, {0, 1, 0}, 90},   {{0, 1, 0}, {0, 0, 0}, 360},  // no direction at all
  };
  for (const auto& c : cases)
    EXPECT_NEAR(NumberForms::Angle360(c.from, c.to), c.expected, 1e-3f)
        << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
}

// The second numbers are running totals, so the keys 7, 3 and 9 have weights of 100, 50 and 250.
// The first total strictly above the draw wins: 99 gives 7, but 100 is not below 100 and gives 3.
// A draw of 400 or an empty list finds nothing and gives -1. The list is ordered by total, not by
// key.
TEST(ConfigValues, GetDicKeyTakesTheFirstTotalAboveTheDraw) {
  const std::vector<std::pair<int, int>> totals = {{7, 100}, {3, 150}, {9, 400}};
  struct Case {
    int num, expected;
  };
  for (const Case& c : std::vector<Case>{{0, 7}, {99, 7}, {100, 3}, {149, 3}, {150, 9}, {399, 9}, {400, -1}, {-5, 7}})
    EXPECT_EQ(ConfigTables::GetDicKey(c.num, totals), c.expected) << c.num;
  EXPECT_EQ(ConfigTables::GetDicKey(0, {}), -1);
}

// Format writes the shortest text that reads back as the same double, switching to an exponent at
// 1E+15 and for very small values such as 2.5E-06. Negative zero is written as plain "0".
TEST(ConfigValues, DecimalTextsAreInvariantAndShortest) {
  struct Out {
    double v;
    const char* text;
  };
  const std::vector<Out> outs = {
      {1250, "1250"},
      {0, "0"},
      {-0.0, "0"},
      {12.5, "12.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e6, "1000000"},
      {100000000000000, "100000000000000"},
      {1e15, "1E+15"},
      {2.5e-6, "2.5E-06"},
      {0.0001, "0.0001"},
      {-42, "-42"},
      {4294967294.0, "4294967294"},
  };
  for (const auto& o : outs) {
    EXPECT_EQ(DecimalText::Format(o.v), o.text) << o.v;
    auto back = DecimalText::Parse(DecimalText::Format(o.v));
    ASSERT_TRUE(back) << o.text;
    EXPECT_EQ(*back, o.v == 0 ? 0.0 : o.v) << "round trip of " << o.text;
  }
  struct In {
    const char* text;
    bool ok;
    double v;
  };
  // Parse accepts outer spaces, one sign and an exponent. It refuses a text that is only partly a
  // number, hexadecimal, the words inf and nan, and a value too large for a double such as 1e400.
  const std::vector<In> ins = {
      {"1000", true, 1000}, {" 12.5 ", true, 12.5}, {"+5", true, 5},     {"-3", true, -3},  {"2.5e3", true, 2500},
      {"", false, 0},       {"abc", false, 0},      {"1,000", false, 0}, {"inf", false, 0}, {"nan", false, 0},
      {"0x10", false, 0},   {"1e400", false, 0},    {"12abc", false, 0}, {"--1", false, 0}, {"+-1", false, 0},
  };
  for (const auto& i : ins) {
    auto v = DecimalText::Parse(i.text);
    EXPECT_EQ(v.has_value(), i.ok) << "\"" << i.text << "\"";
    if (v && i.ok) {
      EXPECT_EQ(*v, i.v) << i.text;
    }
  }
  // The largest int is read and one more is refused instead of wrapped. "12.0" is refused as well,
  // although its value is whole.
  EXPECT_EQ(DecimalText::ParseInt("2147483647"), 2147483647);
  EXPECT_FALSE(DecimalText::ParseInt("2147483648"));
  EXPECT_FALSE(DecimalText::ParseInt("12.0"));
  // SatAdd stops at the limits of int. The lowest value is written as -2147483647 - 1 because
  // 2147483648 alone does not fit an int.
  EXPECT_EQ(DecimalText::SatAdd(2147483647, 1), 2147483647);
  EXPECT_EQ(DecimalText::SatAdd(-2147483647 - 1, -1), -2147483647 - 1);
}

}  // namespace
