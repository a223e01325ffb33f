// The progress store: defaults, keys and the rules of every operation, checked against what lands in
// the settings store.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <functional>
#include <limits>
#include <locale>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/daily_rollover.h"
#include "config/decimal_text.h"
#include "config/economy.h"
#include "config/number_forms.h"
#include "platform/core/log.h"
#include "tests/config/config_test_util.h"

namespace {

using eng::Prefs;
using nlohmann::json;

// What the store holds under `key`: an int, a text, or null when absent.
json Stored(const std::string& key) {
  // The stored type is asked first because the same key can be held either way: "Gold" is normally
  // a text, but one case below puts it in as an integer. JSON equality keeps the two apart, so 0
  // and "0" do not match, and a value stored in the wrong form fails the comparison.
  switch (Prefs::TypeOf(key)) {
    case eng::PrefType::Int: return Prefs::GetInt(key);
    case eng::PrefType::Text: return Prefs::GetString(key);
    // Whatever is neither an integer nor a text comes out as JSON null, which the tables below
    // write as nullptr to demand that a key was not written.
    default: return nullptr;
  }
}

// Adds nothing to its base, but the tests count on the state it starts them with: an empty store,
// the clock at 12:00:00, and a weapon table in which weapon 1 is capped at 1 and weapon 2 at 5.
class ProgressStore : public cfgtest::TablesState {};

TEST_F(ProgressStore, FreshStoreReadsEveryDefaultAndWritesNothing) {
  struct Case {
    const char* what;
    // Wrapping every result in json lets integers, booleans and texts share one table, and the
    // comparison stays strict about type: true does not equal 1, and the text "1000" does not
    // equal the number 1000.
    std::function<json()> read;
    json expected;
  };
  // Plain reads only. The Tick functions also write, so putting one here would break the check
  // after the loop and could change what later rows see, since all rows share one store.
  const std::vector<Case> cases = {
      {"gold", [] { return UserData::GetGold(); }, "1000"},
      {"keys", [] { return UserData::GetKey(); }, 1},
      {"recent mode", [] { return UserData::GetRecentMode(); }, 1},
      {"recent level", [] { return UserData::GetRecentLevel(); }, 1},
      {"recent map", [] { return UserData::GetRecentMap(); }, 0},
      {"recent weapon", [] { return UserData::GetRecentWeapon(); }, 0},
      {"award weapon", [] { return UserData::GetAwardWeaponID(); }, 2},
      {"award progress", [] { return UserData::GetAwardWeaponProgress(); }, 0},
      {"rating countdown", [] { return UserData::GetRateOdds(); }, 10},
      {"consecutive days", [] { return UserData::GetContinuousLoginDays(); }, 1},
      {"sound on", [] { return UserData::IsOpenSound(); }, true},
      {"vibration on", [] { return UserData::IsOpenShake(); }, true},
      {"language", [] { return UserData::GetLang(); }, 0},
      {"tutorial step", [] { return UserData::GetNewbieGuideCurStep(); }, 0},
      {"tutorial restore step", [] { return UserData::GetNewbieGuideRestoreStep(); }, 0},
      {"daily gold gained", [] { return UserData::GetEveryDay_AddGold(); }, "0"},
      {"daily gold spent", [] { return UserData::GetEveryDay_SubGold(); }, "0"},
      {"lifetime gold", [] { return UserData::GetGoldSum(); }, 0},
      {"day stamp", [] { return UserData::GetToday(); }, ""},
      {"named day stamp", [] { return UserData::GetNamedDay("Statistic"); }, "2017-1-1"},
      {"time stamp", [] { return UserData::GetTodayTime("ContinuousLogin"); }, "2011-11-11-00:00:00"},
      {"first login", [] { return UserData::GetFirstLoginGame(); }, 0},
      {"new player", [] { return UserData::IsNewPayer(); }, false},
      {"aiming hint not yet shown", [] { return UserData::IsPrompt(0); }, true},
      {"share allowed", [] { return UserData::IsShare(); }, true},
      {"weapon with initNum 1 owned", [] { return UserData::IsHasWeapon(0); }, true},
      {"weapon with initNum 0 not owned", [] { return UserData::IsHasWeapon(1); }, false},
      {"map not unlocked", [] { return UserData::IsUnlockedMap(3, 0); }, false},
      {"new day", [] { return UserData::IsPassDay(); }, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
  // GetGold has just answered "1000", yet no "Gold" key may exist: a default is supplied by the
  // read and not saved by it.
  EXPECT_TRUE(Stored("Gold").is_null()) << "reads write nothing";
  // Weapon 0 was reported as owned above because of its initNum, again without a record being
  // created for it.
  EXPECT_TRUE(Stored("weapon_0").is_null());
}

// Each case runs operations on a fresh store and lists what they return and what the store then holds
// under each key (null: nothing written).
TEST_F(ProgressStore, OperationsStoreExactlyTheseValues) {
  struct Case {
    const char* what;
    // Runs the operations and returns what they answered; a case with nothing to compare returns
    // null and expects null.
    std::function<json()> run;
    json returned;
    // Looked up after run has finished. Keys not listed here are not checked, so an operation that
    // must leave a key alone has to name it with nullptr.
    std::vector<std::pair<std::string, json>> stored;
  };
  const std::vector<Case> cases = {
      {"AddKey caps at three",
       [] {
         // The fresh store reads 1 key, so 1 + 5 = 6 is cut to 3.
         UserData::AddKey(5);
         return json(nullptr);
       },
       nullptr,
       {{"key", 3}}},
      {"SubKey refuses more than held", [] { return json(UserData::SubKey(2)); }, false, {{"key", nullptr}}},
      {"SubKey takes what is held",
       [] {
         // Taking exactly what is held is allowed, and the resulting 0 is written as a value; the
         // key is not removed.
         UserData::SetKey(3);
         return json(UserData::SubKey(3));
       },
       true,
       {{"key", 0}}},
      {"SubGold refuses more than the balance",
       [] { return json(UserData::SubGold("1500")); },
       false,
       {{"Gold", nullptr}}},
      {"SubGold of the whole balance", [] { return json(UserData::SubGold("1000")); }, true, {{"Gold", "0"}}},
      {"AddGold adds to balance and lifetime sum",
       [] {
         // The balance starts from the default 1000 and becomes 1250, while the lifetime sum
         // starts from 0 and holds only the 250 gained. The starting gold is not counted as a
         // gain.
         UserData::AddGold("250");
         return json(UserData::GetGold());
       },
       "1250",
       {{"Gold", "1250"}, {"GoldSum", 250}}},
      {"AddGold beyond 32 bits stays a whole number",
       [] {
         // SetGold leaves the lifetime sum alone, so GoldSum receives a single gain of 2147483647,
         // which just fits an int. The balance is twice that, 4294967294, and would wrap in 32-bit
         // arithmetic.
         UserData::SetGold("2147483647");
         UserData::AddGold("2147483647");
         return json(nullptr);
       },
       nullptr,
       {{"Gold", "4294967294"}, {"GoldSum", 2147483647}}},
      {"a million is written out, not in exponent form",
       [] {
         // 999999 + 1 is the first sum with seven digits. A stream with its default precision of
         // six would write it as 1e+06.
         UserData::SetGold("999999");
         UserData::AddGold("1");
         return json(nullptr);
       },
       nullptr,
       {{"Gold", "1000000"}}},
      {"AddGold refuses a text that is no number",
       [] {
         // Three ways of not being a number: trailing letters, a thousands separator and an empty
         // text. Reading just the leading digits would add 12 and 1 here. Neither key may appear,
         // so the refusal has to come before the first write.
         UserData::AddGold("12abc");
         UserData::AddGold("1,000");
         UserData::AddGold("");
         return json(nullptr);
       },
       nullptr,
       {{"Gold", nullptr}, {"GoldSum", nullptr}}},
      {"SubGold refuses a text that is no number",
       [] { return json(UserData::SubGold("lots")); },
       false,
       {{"Gold", nullptr}}},
      {"a balance put in by hand as an integer reads as that amount",
       [] {
         // The integer 500 is read as a balance, and the next write turns the record into the text
         // "525". The spend of 600 is then measured against 525 and refused, which leaves that
         // text in place.
         Prefs::SetInt("Gold", 500);
         UserData::AddGold("25");
         return json(UserData::SubGold("600"));
       },
       false,
       {{"Gold", "525"}}},
      {"a fractional amount keeps its fraction but stays out of the lifetime sum",
       [] {
         // GoldSum is an integer count, so a gain of 0.5 is left out of it completely: the key is
         // not even created with 0.
         UserData::AddGold("0.5");
         return json(nullptr);
       },
       nullptr,
       {{"Gold", "1000.5"}, {"GoldSum", nullptr}}},
      {"SetGoldSum and SetDestroyBlockSum add",
       [] {
         UserData::AddToGoldSum(5);
         UserData::AddToGoldSum(7);
         UserData::AddToDestroyBlockSum(3);
         UserData::AddToDestroyBlockSum(4);
         return json(nullptr);
       },
       nullptr,
       {{"GoldSum", 12}, {"DestroyBlockSum", 7}}},
      {"lifetime sums saturate instead of wrapping",
       [] {
         // The first call brings the sum to the largest int; adding 10 more would overflow, so the
         // sum has to stay where it is.
         UserData::AddToGoldSum(2147483647);
         UserData::AddToGoldSum(10);
         return json(nullptr);
       },
       nullptr,
       {{"GoldSum", 2147483647}}},
      {"SetRecentMap starts the cool-down",
       [] {
         // One call writes two keys: the map itself and its own cool-down counter, which starts at
         // 25.
         UserData::SetRecentMap(7);
         return json(nullptr);
       },
       nullptr,
       {{"recentMap", 7}, {"CurMapIDOdds_7", 25}}},
      {"GetCurMapIDOdds counts down once per read and stops at 0",
       [] {
         UserData::SetCurMapIDOdds(9, 2);
         // The three calls share a braced list, which C++ evaluates from left to right, so the
         // array shows them in call order. From 2 the counter gives 1, then 0, and a third read
         // stays at 0 instead of going to -1.
         return json({UserData::TickMapCooldown(9), UserData::TickMapCooldown(9), UserData::TickMapCooldown(9)});
       },
       json({1, 0, 0}),
       {{"CurMapIDOdds_9", 0}}},
      {"IsCreateMap is true while the counter stays above 0",
       [] {
         UserData::SetCurMapIDOdds(4, 2);
         // The answer is judged after the countdown: 2 becomes 1 and gives true, 1 becomes 0 and
         // gives false. A counter of 2 therefore holds the map back for one question, not two.
         return json({UserData::TickIsMapCoolingDown(4), UserData::TickIsMapCoolingDown(4)});
       },
       json({true, false}),
       {{"CurMapIDOdds_4", 0}}},
      {"unlocked map pieces",
       [] {
         // Mind the argument order: the setter takes the map, the value and then the piece, while
         // IsUnlockedMap takes the map and the piece. So (12, 1, 3) stores 1 under
         // "UnlockedMap_12_3" and does not touch piece 1, whose key stays absent even after it has
         // been asked for.
         UserData::SetUnlockedMap(12, 1, 0);
         UserData::SetUnlockedMap(12, 1, 3);
         return json({UserData::IsUnlockedMap(12, 0), UserData::IsUnlockedMap(12, 1)});
       },
       json({true, false}),
       {{"UnlockedMap_12_0", 1}, {"UnlockedMap_12_3", 1}, {"UnlockedMap_12_1", nullptr}}},
      {"stars keep the higher count",
       [] {
         // The second, lower result must not replace the 3 already stored.
         UserData::SetModeAddLevelStar(1, 3, 3);
         UserData::SetModeAddLevelStar(1, 3, 2);
         return json(UserData::GetModeAddLevelStar(1, 3));
       },
       3,
       {{"game__1_3", 3}}},
      {"level passed",
       [] {
         UserData::SetPastModeAddLevel(2, 10);
         return json(UserData::GetPastModeAddLevel(2, 10));
       },
       1,
       {{"PastGame__2_10", 1}}},
      {"lotteries count themselves and one each in the total",
       [] {
         // The total is 1 + 1 + 10 = 12: each lottery call adds one to LottoSum whatever its own
         // amount, while AddLottoSum adds the amount it is given. Adding the amounts would give
         // 15.
         UserData::AddGoldLottoNum(3);
         UserData::AddKeyLottoNum(2);
         UserData::AddLottoSum(10);
         return json(nullptr);
       },
       nullptr,
       {{"GoldLottoNum", 3}, {"KeyLottoNum", 2}, {"LottoSum", 12}}},
      {"achievement progress and flags",
       [] {
         // Progress is set to 5 and then raised by 3 to 8. The drawn and prompted flags lie under
         // separate keys for each stage, so marking stage 2 as prompted leaves it undrawn.
         UserData::SetAchieveProgress(4, 5);
         UserData::AddAchieveProgress(4, 3);
         UserData::SetAchieveIsDraw(4, 1, 1);
         UserData::SetAchieveIsPrompt(4, 2, 1);
         return json({UserData::IsDrawAchieve(4, 1), UserData::IsDrawAchieve(4, 2), UserData::IsPromptAchieve(4, 2)});
       },
       json({true, false, true}),
       {{"achive_4", 8}, {"achivedraw_4_1", 1}, {"achivePrompt_4_2", 1}}},
      {"sound and vibration switches store 1 for off",
       [] {
         // The stored sense is inverted: 1 means off and an absent key means on, which is why a
         // fresh store reports both as open.
         UserData::CloseSound();
         UserData::CloseShake();
         return json({UserData::IsOpenSound(), UserData::IsOpenShake()});
       },
       json({false, false}),
       {{"sound", 1}, {"Shake", 1}}},
      {"aiming hints count as shown only at 1",
       [] {
         // IsPrompt answers whether the hint is still to be shown. The 2 is stored as given but is
         // not the value 1, so that hint remains due.
         UserData::SetIsPrompt(1, 1);
         UserData::SetIsPrompt(2, 2);
         return json({UserData::IsPrompt(1), UserData::IsPrompt(2)});
       },
       json({false, true}),
       {{"IsPrompt_1", 1}, {"IsPrompt_2", 2}}},
      {"new-player flag counts when not 0",
       [] {
         // Any value other than 0 counts here, unlike the sign flag in the next case, which takes
         // the same 2 as false.
         UserData::SetIsNewPayer(2);
         return json(UserData::IsNewPayer());
       },
       true,
       {{"IsNewPayer", 2}}},
      {"sign flag counts only at 1",
       [] {
         UserData::SetIsSign(2);
         return json(UserData::IsSign());
       },
       false,
       {{"isSign", 2}}},
      {"shares run out at three",
       [] {
         UserData::AddShareSum();
         UserData::AddShareSum();
         // Taken between the second and third share, because the question must be answered before
         // the count reaches the limit: 2 shares still allow another, 3 do not.
         bool before = UserData::IsShare();
         UserData::AddShareSum();
         return json({before, UserData::IsShare()});
       },
       json({true, false}),
       {{"ShareSum", 3}}},
      {"first login",
       [] {
         UserData::SetFirstLoginGame();
         return json(nullptr);
       },
       nullptr,
       {{"FirstLoginGame", 1}}},
      {"weapon use time stamps its moment",
       [] {
         // Setting the time writes two records, the seconds left and the moment they were set.
         // RefreshWeaponUseTime later works out what to spend from that moment, so the two have to
         // be written together.
         UserData::SetWeaponUseTime(2, 90);
         return json(nullptr);
       },
       nullptr,
       {{"weaponTime_2", 90}, {"time_weapon_2", "2024-03-10-12:00:00"}}},
      {"daily gold sums are texts",
       [] {
         UserData::SetEveryDay_AddGold("40");
         UserData::SetEveryDay_SubGold("7");
         return json(nullptr);
       },
       nullptr,
       {{"EveryDay_AddGold", "40"}, {"EveryDay_SubGold", "7"}}},
      {"plain counters",
       [] {
         UserData::SetEveryDay_LoginGameNum(2);
         UserData::SetEveryDay_RewardAdvert(4);
         UserData::SetLoginGameDayNum(9);
         // -1 is a value the reader accepts as it stands, whereas other ids missing from the
         // weapon table are read as the default 2.
         UserData::SetAwardWeaponID(-1);
         UserData::SetAwardWeaponProgress(40);
         UserData::SetRecentWeapon(3);
         UserData::SetRecentLevel(12);
         UserData::SetRecentMode(2);
         UserData::SetLang(5);
         UserData::SetNewbieGuideRestoreStep(2);
         return json(nullptr);
       },
       nullptr,
       {{"EveryDay_LoginGameNum", 2},
        {"EveryDay_RewardAdvert", 4},
        {"LoginGameDayNum", 9},
        {"AwardWeaponID", -1},
        {"AwardWeaponProgress", 40},
        {"recentWeapon", 3},
        {"recentlevel", 12},
        {"recentmode", 2},
        {"lang", 5},
        {"NewbieGuideRestoreStep", 2}}},
  };
  for (const auto& c : cases) {
    // Cleared for each case, since the expected values are worked out from the defaults, such as
    // 1000 gold and 1 key, and many cases share the same keys.
    Prefs::DeleteAll();
    EXPECT_EQ(c.run(), c.returned) << c.what;
    // The case name and the key go into the message because one loop checks every row, and a bare
    // mismatch would not tell which one failed.
    for (const auto& [key, value] : c.stored) EXPECT_EQ(Stored(key), value) << c.what << ": key " << key;
  }
}

// Changes the C++ and the C locale together, runs gold through adding, spending and shortening,
// and puts both back before comparing. The locale is process-wide, so anything left changed would
// reach the tests that follow.
TEST_F(ProgressStore, GoldTextIgnoresTheProcessLocale) {
  // A locale whose streams write "1.000,5": the store must not care.
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The grouping string holds the byte value 3, not the character '3': digits are grouped in
    // threes.
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale takes ownership of the new facet and deletes it with its last copy. A locale built
  // this way has no name, so making it global leaves the C locale as it was; that one is switched
  // separately below.
  std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
  // Copied into a string because a later setlocale call may overwrite the buffer the returned
  // pointer refers to.
  std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
  // The second name is tried only if the first is not installed. If both are missing, LC_NUMERIC
  // stays unchanged and the result is false, which the test only notes at its end.
  bool cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  UserData::AddGold("1234.5");
  UserData::AddEveryDay_AddGold("0.25", "Game");
  // Both texts are taken while the comma locale is active and before the spend: 1000 + 1234.5
  // gives "2234.5".
  std::string gold = UserData::GetGold(), daily = UserData::GetEveryDay_AddGold();
  bool sub = UserData::SubGold("0.5");
  // Comes after the spend of 0.5, so it shortens 2234, which gives "2.23K" with two decimals.
  std::string shortForm = NumberForms::ShortForm(UserData::GetGold(), 2);
  std::setlocale(LC_NUMERIC, cBefore.c_str());
  std::locale::global(before);
  EXPECT_EQ(gold, "2234.5");
  EXPECT_EQ(daily, "0.25");
  EXPECT_TRUE(sub);
  // Once the fraction is spent the balance is written as "2234", without a trailing ".0".
  EXPECT_EQ(UserData::GetGold(), "2234");
  EXPECT_EQ(shortForm, "2.23K");
  if (!cLocale) GTEST_LOG_(INFO) << "no comma-decimal C locale installed; checked the C++ locale only";
}

TEST_F(ProgressStore, WeaponCountsFollowTheirRecords) {
  std::vector<int> equips;
  // The hook keeps a reference to the local vector, so it is valid only while this test runs. It
  // records each id in call order, which lets the test see calls that changed no count.
  UserDataLinks::Get().OnStatistic_GetEquip = [&](int id) { equips.push_back(id); };

  // Weapon 0 is owned from the start with a cap of 1: adding keeps 1, still reports, submits nothing.
  UserData::AddWeapon(0, 1);
  EXPECT_EQ(UserData::GetWeapon(0), 1);
  EXPECT_EQ(UserData::GetAchieveProgress(0), 0) << "an owned weapon is not a new one";

  // Weapon 1 first owned: counted once for "weaponSum", capped at 1.
  UserData::AddWeapon(1, 1);
  // The second call finds the weapon owned and at its cap. The count stays 1 and achievement 0
  // does not rise again, since it counts weapons gained for the first time, not pieces.
  UserData::AddWeapon(1, 1);
  EXPECT_EQ(UserData::GetWeapon(1), 1);
  EXPECT_EQ(UserData::GetAchieveProgress(0), 1);

  // A time-limited weapon gains its use time every time, whatever the count.
  UserData::AddWeapon(2, 1);
  // Held 1 + 10 = 11 is cut to 5. The use time does not follow the pieces: two calls give 600
  // seconds, 300 for each call, even though the second asked for ten.
  UserData::AddWeapon(2, 10);
  EXPECT_EQ(UserData::GetWeapon(2), 5) << "capped at maxNum";
  EXPECT_EQ(UserData::GetWeaponUseTime(2), 600);
  // One for weapon 1 and one for weapon 2; weapon 0 was owned from the start and adds nothing.
  EXPECT_EQ(UserData::GetAchieveProgress(0), 2);
  // One report for each of the five calls, including those where the cap left the count unchanged.
  EXPECT_EQ(equips, (std::vector<int>{0, 1, 1, 2, 2}));

  // An id the weapon file does not know changes nothing.
  eng::LogCapture log;
  // The log capture opens just before this call, so the message found below belongs to it and not
  // to the earlier additions.
  UserData::AddWeapon(42, 1);
  EXPECT_TRUE(Stored("weapon_42").is_null());
  // Still the five earlier reports: an unknown weapon must not reach the hook either.
  EXPECT_EQ(equips.size(), 5u);
  EXPECT_TRUE(log.Contains("AddWeapon ignores weapon 42"));
  EXPECT_EQ(UserData::GetWeapon(42), 0);
}

TEST_F(ProgressStore, UseTimeRunsDownWithTheWallClock) {
  UserData::SetWeaponUseTime(2, 100);
  eng::WallClock::Set(2024, 3, 10, 12, 0, 30);
  // Frozen after each change of the clock, so that a slow run cannot slip into the next second and
  // shift the exact stamps and remaining times checked here.
  eng::WallClock::SetFrozen(true);
  UserData::RefreshWeaponUseTime(2);
  // 30 seconds after the stamp, 100 - 30 = 70 remain.
  EXPECT_EQ(UserData::GetWeaponUseTime(2), 70);
  // Renewing the stamp along with the time is what keeps the next refresh from charging the same
  // 30 seconds again.
  EXPECT_EQ(UserData::GetTodayTime("weapon_2"), "2024-03-10-12:00:30") << "the write renews the stamp";

  // A clock set back gives no time back.
  eng::WallClock::Set(2024, 3, 9, 12, 0, 0);
  eng::WallClock::SetFrozen(true);
  UserData::RefreshWeaponUseTime(2);
  EXPECT_EQ(UserData::GetWeaponUseTime(2), 70);

  // SubWeaponUseTime stops at 0, and at 0 writes nothing at all.
  UserData::SetWeaponUseTime(2, 4);
  UserData::SubWeaponUseTime(2, 10);
  EXPECT_EQ(UserData::GetWeaponUseTime(2), 0);
  // Kept so that the next steps can show that nothing was written: the clock moves on, and any
  // write at 0 would leave a newer stamp than this one.
  const std::string stamp = UserData::GetTodayTime("weapon_2");
  eng::WallClock::Set(2024, 3, 11, 8, 0, 0);
  eng::WallClock::SetFrozen(true);
  UserData::SubWeaponUseTime(2, 10);
  UserData::RefreshWeaponUseTime(2);
  EXPECT_EQ(UserData::GetTodayTime("weapon_2"), stamp);
  EXPECT_EQ(UserData::GetWeaponUseTime(2), 0);

  // A long absence uses the time up.
  UserData::AddWeaponUseTime(2, 3600);
  // 24 hours are 86400 seconds, far more than the 3600 left, so the result is 0 and not a negative
  // time.
  eng::WallClock::Set(2024, 3, 12, 8, 0, 0);
  eng::WallClock::SetFrozen(true);
  UserData::RefreshWeaponUseTime(2);
  EXPECT_EQ(UserData::GetWeaponUseTime(2), 0);
}

// The clock set back or far ahead between two reads spends nothing, and neither does going back to the
// right time afterwards: the weapon gets 100 s at 12:00:00, the clock goes somewhere, then reads
// 12:00:10; only the ten seconds that passed are spent (or none, after a step ahead).
TEST_F(ProgressStore, ClockStepsNeverSpendUseTime) {
  struct Case {
    const char* what;
    std::tm step;  // where the clock goes between
    // The first value is read while the clock stands at the step, the second after it has returned
    // to ten seconds past the start.
    int afterStep, atTheEnd;
  };
  auto at = [](int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0. The braces above zero the remaining
    // fields, and setClock reverses both offsets.
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = hour, t.tm_min = minute;
    t.tm_sec = second;
    return t;
  };
  // Five seconds on spends 5 and moves the stamp, so the return costs only 5 more: 95, then 90. A
  // step back spends nothing and keeps the old stamp, so all ten seconds are charged afterwards. A
  // year ahead is too far to count as an absence, yet the stamp moves there; 12:00:10 then lies
  // before it and the weapon keeps 100. The 24-hour absence in the test above does count, so the
  // limit lies somewhere between a day and a year.
  const std::vector<Case> cases = {
      {"a year back", at(2023, 3, 10, 12, 0, 0), 100, 90},
      {"a minute back", at(2024, 3, 10, 11, 59, 0), 100, 90},
      {"five seconds on", at(2024, 3, 10, 12, 0, 5), 95, 90},
      {"a year ahead", at(2025, 3, 10, 12, 0, 0), 100, 100},
      {"thirty years back (a clock reset)", at(1994, 1, 1, 0, 0, 0), 100, 90},
  };
  auto setClock = [](const std::tm& t) {
    eng::WallClock::Set(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    eng::WallClock::SetFrozen(true);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the stamp left by the case before, possibly a year ahead, would still be there
    // when the next one begins.
    Prefs::DeleteAll();
    setClock(at(2024, 3, 10, 12, 0, 0));
    UserData::SetWeaponUseTime(2, 100);
    setClock(c.step);
    UserData::RefreshWeaponUseTime(2);
    EXPECT_EQ(UserData::GetWeaponUseTime(2), c.afterStep);
    setClock(at(2024, 3, 10, 12, 0, 10));
    UserData::RefreshWeaponUseTime(2);
    EXPECT_EQ(UserData::GetWeaponUseTime(2), c.atTheEnd);
  }
  // Play with the clock set back spends play time, and moves no stamp back.
  Prefs::DeleteAll();
  setClock(at(2024, 3, 10, 12, 0, 0));
  UserData::SetWeaponUseTime(2, 100);
  setClock(at(2023, 3, 10, 12, 0, 0));
  // Five spends of one second leave 95. They are play time, so they count even though the clock
  // lies before the stamp.
  for (int i = 0; i < 5; ++i) UserData::SubWeaponUseTime(2, 1);
  // Had these writes moved the stamp to the clock's earlier time, the return to the right time
  // would be charged as a whole year's gap.
  EXPECT_EQ(UserData::GetTodayTime("weapon_2"), "2024-03-10-12:00:00");
  setClock(at(2024, 3, 10, 12, 0, 10));
  UserData::RefreshWeaponUseTime(2);
  // 100 - 5 seconds of play - 10 seconds of clock since the unmoved stamp = 85.
  EXPECT_EQ(UserData::GetWeaponUseTime(2), 85);
}

TEST_F(ProgressStore, RatingCountdown) {
  // The default countdown is 10: nine ticks answer false and the tenth answers true, which also
  // draws the next countdown.
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(UserData::TickRateCountdown()) << "call " << i;
  EXPECT_TRUE(UserData::TickRateCountdown());
  std::set<int> seen;
  // Each round reads the drawn countdown and uses it up exactly, so the final tick of one round
  // prepares the next. With even draws, the chance that 200 rounds miss one of the 15 values is
  // about 1 in 65000.
  for (int round = 0; round < 200; ++round) {
    int odds = UserData::GetRateOdds();
    ASSERT_GE(odds, 15);
    ASSERT_LE(odds, 29);
    seen.insert(odds);
    // ASSERT and not EXPECT: once a tick falls out of step, every later round would fail as well
    // and bury the first failure.
    for (int i = 1; i < odds; ++i) ASSERT_FALSE(UserData::TickRateCountdown());
    ASSERT_TRUE(UserData::TickRateCountdown()) << "after exactly " << odds << " calls";
  }
  EXPECT_EQ(seen.size(), 15u) << "every countdown from 15 to 29 occurs";

  // Not yet rated: IsRatedElseCountDown is the negation of TickRateCountdown and uses one tick.
  UserData::SetRateOdds(5);
  // The tick takes 5 to 4 and says the prompt is not due, which comes back negated as true. Asking
  // therefore changes the store.
  EXPECT_TRUE(UserData::IsRatedElseCountDown());
  EXPECT_EQ(UserData::GetRateOdds(), 4);
  UserData::SetRateOdds(1);
  EXPECT_FALSE(UserData::IsRatedElseCountDown()) << "the prompt is due";
  // Rated: true and the countdown stands still.
  UserData::SetIsRate(1);
  UserData::SetRateOdds(7);
  EXPECT_TRUE(UserData::IsRatedElseCountDown());
  // Once rated, the question must not tick; otherwise a rated player's countdown would run out and
  // be drawn again.
  EXPECT_EQ(UserData::GetRateOdds(), 7);
}

TEST_F(ProgressStore, DayAndTimeStampsFollowTheLocalDate) {
  // The fresh day stamp is an empty text, which differs from every date, so the first start counts
  // as a new day.
  EXPECT_TRUE(UserData::IsPassDay());
  UserData::SetToday();
  EXPECT_EQ(UserData::GetToday(), "2024-03-10");
  EXPECT_FALSE(UserData::IsPassDay());
  eng::WallClock::Set(2024, 3, 10, 23, 59, 59);
  EXPECT_FALSE(UserData::IsPassDay()) << "same date, later hour";
  eng::WallClock::Set(2024, 3, 11, 0, 0, 0);
  EXPECT_TRUE(UserData::IsPassDay());
  eng::WallClock::Set(2024, 3, 9, 12, 0, 0);
  // The check asks whether the date differs, not whether it is later.
  EXPECT_TRUE(UserData::IsPassDay()) << "a clock set back a day is a new day too";

  eng::WallClock::Set(2024, 3, 10, 12, 0, 0);
  // A named day has its own key and its own default long in the past, so the SetToday call above
  // does not affect it.
  EXPECT_TRUE(UserData::IsPassNamedDay("Statistic"));
  UserData::SetNamedDay("Statistic");
  EXPECT_EQ(Stored("today_Statistic"), "2024-03-10");
  EXPECT_FALSE(UserData::IsPassNamedDay("Statistic"));

  // Frozen before the stamp is written, so that the write and the check after it fall in the same
  // second.
  eng::WallClock::SetFrozen(true);
  UserData::SetTodayTime("x");
  EXPECT_EQ(Stored("time_x"), "2024-03-10-12:00:00");
  EXPECT_FALSE(UserData::IsPassDayTime("x")) << "written this second";
  eng::WallClock::Set(2024, 3, 10, 12, 0, 1);
  // One second is enough here: this check compares full times, while IsPassDay looks at the date
  // alone.
  EXPECT_TRUE(UserData::IsPassDayTime("x"));
}

TEST_F(ProgressStore, ConsecutiveDays) {
  // The steps share one store and each call is measured from the one before it, so their order
  // matters. What counts is the number of whole 24-hour days between calls: 47 hours are one and
  // carry the run on, 48 hours are two and start it again at 1, and 7 hours are none and still add
  // one.
  struct Step {
    int day, hour, minute;
    int expected;
  };
  // From the first start on 10 March at noon.
  const std::vector<Step> steps = {
      {10, 12, 0, 1},  // fresh store: default stamp lies years back
      {11, 12, 0, 2},  // one day later
      {13, 11, 0, 3},  // one day 23 hours later
      {15, 11, 0, 1},  // two whole days later: start again
      {15, 18, 0, 2},  // a second call the same day counts on: the day rollover is what calls it once a day
  };
  for (const auto& s : steps) {
    eng::WallClock::Set(2024, 3, s.day, s.hour, s.minute, 0);
    eng::WallClock::SetFrozen(true);
    UserData::AddContinuousLoginDays();
    EXPECT_EQ(UserData::GetContinuousLoginDays(), s.expected) << "on day " << s.day << " " << s.hour << ":00";
  }
}

TEST_F(ProgressStore, DailyResetRunsOncePerDay) {
  // Gives each counter a value different from what the reset would leave, so both a missed reset
  // and an unwanted one show up.
  auto fill = [] {
    UserData::SetIsSign(1);
    UserData::SetShareSum(3);
    UserData::SetEveryDay_LevelNum(7);
    UserData::SetEveryDay_LoginGameNum(5);
    UserData::SetEveryDay_RewardAdvert(4);
    UserData::SetEveryDay_AddGold("300");
    UserData::SetEveryDay_SubGold("200");
  };
  std::vector<int> levelReports;
  UserDataLinks::Get().OnStatistic_EveryDay_LevelNum = [&](int sum) { levelReports.push_back(sum); };
  fill();
  // Drops whatever filling the counters reported, leaving only the reports made by the rollover
  // itself.
  levelReports.clear();
  // The store has no day stamp yet, so this run counts as a new day.
  DailyRollover::Run();
  EXPECT_EQ(Stored("isSign"), 0);
  EXPECT_EQ(Stored("ShareSum"), 0);
  EXPECT_EQ(Stored("EveryDay_LevelNum"), 0);
  // Set to 1 and not 0, unlike its neighbours: the start that triggers the reset is itself the
  // first of the day.
  EXPECT_EQ(Stored("EveryDay_LoginGameNum"), 1);
  EXPECT_EQ(Stored("EveryDay_RewardAdvert"), 0);
  // The stamp has to be written by the run, since it is what stops a second run on the same date.
  EXPECT_EQ(Stored("today"), "2024-03-10");
  EXPECT_EQ(Stored("ContinuousLoginDays"), 1);
  EXPECT_EQ(Stored("EveryDay_AddGold"), "300") << "the daily gold sums are not reset";
  EXPECT_EQ(Stored("EveryDay_SubGold"), "200");
  EXPECT_TRUE(levelReports.empty()) << "a count of 0 is not reported";

  // Later the same day nothing changes.
  fill();
  eng::WallClock::Set(2024, 3, 10, 20, 0, 0);
  DailyRollover::Run();
  EXPECT_EQ(Stored("isSign"), 1);
  EXPECT_EQ(Stored("EveryDay_LoginGameNum"), 5);
  // Counting consecutive days has no same-day guard of its own, so this 1 shows that the rollover
  // did not call it again.
  EXPECT_EQ(Stored("ContinuousLoginDays"), 1);

  // The next day it runs again and counts the day on.
  eng::WallClock::Set(2024, 3, 11, 9, 0, 0);
  DailyRollover::Run();
  EXPECT_EQ(Stored("isSign"), 0);
  EXPECT_EQ(Stored("EveryDay_LoginGameNum"), 1);
  // Only 21 hours after the first run, but the date has changed, so the rollover runs and the
  // count goes on to 2.
  EXPECT_EQ(Stored("ContinuousLoginDays"), 2);
  EXPECT_EQ(Stored("today"), "2024-03-11");
}

TEST_F(ProgressStore, DailyCountersReportToAnalytics) {
  std::vector<std::pair<std::string, std::string>> got, spent;
  std::vector<int> levels, steps;
  // The hook receives the amount as a text and the place it came from; the report of a whole day's
  // total has an empty place.
  UserDataLinks::Get().OnStatistic_EveryDay_GetGold = [&](const std::string& n, const std::string& s) {
    got.emplace_back(n, s);
  };
  UserDataLinks::Get().OnStatistic_EveryDay_SubGold = [&](const std::string& n, const std::string& s) {
    spent.emplace_back(n, s);
  };
  UserDataLinks::Get().OnStatistic_EveryDay_LevelNum = [&](int sum) { levels.push_back(sum); };
  UserDataLinks::Get().OnStatistic_NewbieGuide = [&](int step) { steps.push_back(step); };

  UserData::AddEveryDay_AddGold("100", "Game");
  EXPECT_EQ(UserData::GetEveryDay_AddGold(), "100");
  EXPECT_TRUE(got.empty()) << "gold from the level itself is not reported";
  // Reported with its own amount, 250, while the daily sum becomes 100 + 250 = 350 and so includes
  // the gold that went unreported.
  UserData::AddEveryDay_AddGold("250", "Result");
  EXPECT_EQ(UserData::GetEveryDay_AddGold(), "350");
  // Reports the day's total first and then sets the sum back to "0"; the other way round, the
  // total would be lost.
  UserData::RefreshEveryDay_AddGold();
  EXPECT_EQ(UserData::GetEveryDay_AddGold(), "0");
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"250", "Result"}, {"350", ""}}));

  UserData::AddEveryDay_SubGold("5000", "GoldLotto");
  UserData::AddEveryDay_SubGold("1", "Game");
  UserData::AddEveryDay_SubGold("x", "GoldLotto");  // refused, not reported
  // 5000 + 1, with the refused text adding nothing.
  EXPECT_EQ(UserData::GetEveryDay_SubGold(), "5001");
  UserData::RefreshEveryDay_SubGold();
  EXPECT_EQ(spent, (std::vector<std::pair<std::string, std::string>>{{"5000", "GoldLotto"}, {"5001", ""}}));

  UserData::AddEveryDay_LevelNum();
  UserData::AddEveryDay_LevelNum();
  UserData::RefreshEveryDay_LevelNum();
  // Two additions report the running counts 1 and 2. The refresh adds no third entry, because a
  // count of 0 is not reported.
  EXPECT_EQ(levels, (std::vector<int>{1, 2}));

  UserData::SetNewbieGuideCurStep(3);
  UserData::NextNewbieGuideCurStep();
  EXPECT_EQ(UserData::GetNewbieGuideCurStep(), 4);
  // The two calls together make one report, and it carries step 3, not the 4 that the tutorial has
  // moved on to.
  EXPECT_EQ(steps, (std::vector<int>{3}));
}

// Gold is a double: gains near its end stay at the largest amount instead of turning into a text that
// reads back as nothing.
TEST_F(ProgressStore, GoldSaturatesInsteadOfOverflowing) {
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"two gains of 1e308",
       [] {
         // The sum would be 2e308, above the largest double of about 1.8e308, and so would become
         // infinity.
         UserData::AddGold("1e308");
         UserData::AddGold("1e308");
       }},
      {"a gain on the largest balance",
       [] {
         UserData::SetGold("1.7976931348623157e308");
         UserData::AddGold("1e308");
       }},
      {"the daily sum too",
       [] {
         // The balance is filled as well because the checks shared by all cases expect it at its
         // maximum; the daily sum is what this case adds.
         UserData::AddGold("1e308");
         UserData::AddGold("1e308");
         UserData::AddEveryDay_AddGold("1e308", "Result");
         UserData::AddEveryDay_AddGold("1e308", "Result");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::DeleteAll();
    c.run();
    auto gold = DecimalText::Parse(UserData::GetGold());
    // Checked before the value is used: a text that does not parse gives an empty optional, and
    // reading it below would be undefined.
    ASSERT_TRUE(gold) << UserData::GetGold();
    EXPECT_EQ(*gold, std::numeric_limits<double>::max());
    EXPECT_TRUE(UserData::SubGold("1e308")) << "the balance still covers a big spend";
    // Only the case that adds to the daily sum creates this key. There it is enough that the text
    // still reads as a number.
    if (Prefs::HasKey("EveryDay_AddGold")) {
      EXPECT_TRUE(DecimalText::Parse(UserData::GetEveryDay_AddGold()));
    }
  }
  // A balance written as "Infinity" by an older game reads as the largest amount, not as 0.
  Prefs::SetString("Gold", "Infinity");
  // Comparing the optional directly also covers a failed parse, since an empty optional never
  // equals a number.
  EXPECT_EQ(DecimalText::Parse(UserData::GetGold()), std::numeric_limits<double>::max());
}

// Values changed outside the game are read inside the ranges the game can reach, each said once in
// the log; the store itself is left as it was.
TEST_F(ProgressStore, TamperedValuesAreClampedOnRead) {
  struct Case {
    const char* key;
    json stored;
    std::function<json()> read;
    json expected;
    // Whether the stored value is outside the range (and so said in the log); when not given, as
    // the comparison of the stored value with the expected one tells.
    std::optional<bool> outside = std::nullopt;
  };
  // Rows whose reader returns something other than the stored number state outside themselves,
  // because a price or a boolean says nothing about the range. A lottery count of -99 is read as 0
  // and priced at 5000. A cool-down of 100 is first cut to 25, and the tick then returns 24.
  const std::vector<Case> cases = {
      {"recentlevel", -5, [] { return json(UserData::GetRecentLevel()); }, 1},
      {"recentlevel", 0, [] { return json(UserData::GetRecentLevel()); }, 1},
      {"recentlevel", 2147483647, [] { return json(UserData::GetRecentLevel()); }, UserData::kMaxLevel},
      {"recentlevel", 250, [] { return json(UserData::GetRecentLevel()); }, 250},
      {"key", 7, [] { return json(UserData::GetKey()); }, 3},
      {"key", -2, [] { return json(UserData::GetKey()); }, 0},
      {"key", -2147483648, [] { return json(UserData::GetKey()); }, 0},
      {"Gold", "-500", [] { return json(UserData::GetGold()); }, "0"},
      {"Gold", -700, [] { return json(UserData::GetGold()); }, "0"},
      {"Gold", "1250", [] { return json(UserData::GetGold()); }, "1250"},
      // Every other stored number, read inside what play reaches (the test weapons: weapon 1 is held
      // once at most, weapon 2 up to five times; the test levels add at most 24 to the award bar).
      {"GoldLottoNum", -100, [] { return json(UserData::GetGoldLottoNum()); }, 0},
      {"GoldLottoNum", -99, [] { return json(Economy::GetGoldLottoPrice()); }, "5000", true},
      {"GoldLottoNum", 1, [] { return json(Economy::GetGoldLottoPrice()); }, "7000", false},
      {"KeyLottoNum", -3, [] { return json(UserData::GetKeyLottoNum()); }, 0},
      {"LottoSum", -3, [] { return json(UserData::GetLottoSum()); }, 0},
      {"AwardWeaponProgress", 2147483647, [] { return json(UserData::GetAwardWeaponProgress()); }, 124},
      {"AwardWeaponProgress", 110, [] { return json(UserData::GetAwardWeaponProgress()); }, 110},
      {"AwardWeaponProgress", -5, [] { return json(UserData::GetAwardWeaponProgress()); }, 0},
      {"AwardWeaponProgress", 60, [] { return json(UserData::GetAwardWeaponProgress()); }, 60},
      {"AwardWeaponID", 9999, [] { return json(UserData::GetAwardWeaponID()); }, 2},
      {"AwardWeaponID", -7, [] { return json(UserData::GetAwardWeaponID()); }, 2},
      {"AwardWeaponID", -1, [] { return json(UserData::GetAwardWeaponID()); }, -1},
      {"recentWeapon", 9999, [] { return json(UserData::GetRecentWeapon()); }, 0},
      {"recentWeapon", 3, [] { return json(UserData::GetRecentWeapon()); }, 3},
      {"recentmode", 7, [] { return json(UserData::GetRecentMode()); }, 1},
      {"recentmode", 2, [] { return json(UserData::GetRecentMode()); }, 2},
      {"recentMap", -4, [] { return json(UserData::GetRecentMap()); }, 0},
      {"CurMapIDOdds_3", 100, [] { return json(UserData::TickMapCooldown(3)); }, 24, true},
      {"CurMapIDOdds_3", -2, [] { return json(UserData::TickIsMapCoolingDown(3)); }, false, true},
      {"weapon_1", 5, [] { return json(UserData::GetWeapon(1)); }, 1},
      {"weapon_2", 4, [] { return json(UserData::GetWeapon(2)); }, 4},
      {"weapon_2", -3, [] { return json(UserData::IsHasWeapon(2)); }, false, true},
      {"weaponTime_2", -50, [] { return json(UserData::GetWeaponUseTime(2)); }, 0},
      {"achive_1", -9, [] { return json(UserData::GetAchieveProgress(1)); }, 0},
      {"game__1_3", -1, [] { return json(UserData::GetModeAddLevelStar(1, 3)); }, 0},
      {"recentmode", 0, [] { return json(UserData::GetRecentMode()); }, 1},
      {"RateOdds", 1000, [] { return json(UserData::GetRateOdds()); }, 29},
      {"RateOdds", -5, [] { return json(UserData::GetRateOdds()); }, 1},
      {"ContinuousLoginDays", -5, [] { return json(UserData::GetContinuousLoginDays()); }, 1},
      {"ShareSum", -2, [] { return json(UserData::IsShare()); }, true, true},
      {"ShareSum", -3, [] { return json(UserData::GetShareSum()); }, 0},
      {"NewbieGuideCurStep", -1, [] { return json(UserData::GetNewbieGuideCurStep()); }, 0},
      {"NewbieGuideRestoreStep", -1, [] { return json(UserData::GetNewbieGuideRestoreStep()); }, 0},
      {"GoldSum", -5, [] { return json(UserData::GetGoldSum()); }, 0},
      {"DestroyBlockSum", -5, [] { return json(UserData::GetDestroyBlockSum()); }, 0},
      {"EveryDay_LevelNum", -1, [] { return json(UserData::GetEveryDay_LevelNum()); }, 0},
      {"EveryDay_LoginGameNum", -1, [] { return json(UserData::GetEveryDay_LoginGameNum()); }, 0},
      {"EveryDay_RewardAdvert", -1, [] { return json(UserData::GetEveryDay_RewardAdvert()); }, 0},
      {"LoginGameDayNum", -1, [] { return json(UserData::GetLoginGameDayNum()); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
    Prefs::DeleteAll();
    // Stored in the type the row gives, so that "Gold" is tried both as a text and as an integer.
    if (c.stored.is_string())
      Prefs::SetString(c.key, c.stored.get<std::string>());
    else
      Prefs::SetInt(c.key, c.stored.get<int>());
    // Opened once the value is in place and kept across both reads, so the count below also shows
    // that a repeated read does not repeat the message.
    eng::LogCapture log;
    EXPECT_EQ(c.read(), c.expected);
    // A read that counts the cool-down down writes, as it always does.
    if (std::string(c.key).rfind("CurMapIDOdds_", 0) != 0) {
      // Looking for the prefix at position 0 leaves out the cool-down keys, whose second read
      // would answer 23 after 24. For every other key a second read must agree with the first and
      // the stored value must be unchanged.
      EXPECT_EQ(c.read(), c.expected);
      EXPECT_EQ(Stored(c.key), c.stored) << "a read writes nothing";
    }
    // Unless the row says otherwise, a value was out of range if the read changed it. An integer
    // returned as the same number in text form is not a change: 500 read as "500" would be in
    // range, while -700 read as "0" is not.
    const bool outside =
        c.outside.value_or(c.expected != c.stored && !(c.stored.is_number() && c.expected.is_string() &&
                                                       std::to_string(c.stored.get<int>()) == c.expected));
    // The key is searched for with its quotes, so that "key" is not also found inside other words
    // of the log.
    EXPECT_EQ(log.Count(std::string("\"") + c.key + "\""), outside ? 1 : 0);
  }
  // Counting from a tampered value starts where the read does.
  Prefs::SetInt("GoldLottoNum", -100);
  UserData::AddGoldLottoNum(1);
  // -100 is read as 0 before the addition, giving 1; adding to the raw value would store -99.
  EXPECT_EQ(Stored("GoldLottoNum"), 1);
  Prefs::SetInt("achive_1", -9);
  UserData::AddAchieveProgress(1, 2);
  EXPECT_EQ(Stored("achive_1"), 2);
  Prefs::SetInt("GoldSum", -5);
  UserData::AddToGoldSum(10);
  EXPECT_EQ(Stored("GoldSum"), 10);
  // The level a tampered store plays is one the next level can follow.
  Prefs::SetInt("recentlevel", 2147483647);
  // Strictly below the largest int, so that adding one for the next level cannot overflow.
  EXPECT_LT(UserData::GetRecentLevel(), 2147483647);
  // Keys held below zero or above the cap: the wallet rules work from the clamped count.
  Prefs::SetInt("key", -5);
  UserData::AddKey(1);
  // -5 counts as 0, and one key more makes 1.
  EXPECT_EQ(UserData::GetKey(), 1);
  Prefs::SetInt("key", 9);
  EXPECT_TRUE(UserData::SubKey(3));
  // 9 is taken as 3, so spending 3 leaves nothing. Spending from the raw count would store 6,
  // which would again read as 3 keys.
  EXPECT_EQ(UserData::GetKey(), 0);
  Prefs::SetString("Gold", "-100");
  UserData::AddGold("50");
  EXPECT_EQ(UserData::GetGold(), "50");
}

// Amounts a caller should never pass: refused, the count unchanged (the driver can pass any 32-bit
// number, and taking INT_MIN keys negated it).
TEST_F(ProgressStore, SubKeyRefusesNegativeAmounts) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int: with
  // -2147483648 the list would mix two types and not compile. Its negation does not fit an int
  // either, so the refusal must not depend on negating the amount.
  for (int num : {-1, -2147483647 - 1}) {
    SCOPED_TRACE(num);
    UserData::SetKey(2);
    // Comparing only with the keys held would let -1 through, since -1 is less than 2, and taking
    // it would leave 3.
    EXPECT_FALSE(UserData::SubKey(num));
    EXPECT_EQ(UserData::GetKey(), 2);
  }
}

// So does SubGold: a negative price would add gold (a tampered lottery count made the price -195000).
TEST_F(ProgressStore, SubGoldRefusesNegativeAmounts) {
  for (const char* num : {"-195000", "-1", "-1e308", "-0.5"}) {
    SCOPED_TRACE(num);
    UserData::SetGold("1000");
    // A new capture for each amount, so every one of them has to produce its own message.
    eng::LogCapture log;
    EXPECT_FALSE(UserData::SubGold(num));
    EXPECT_EQ(UserData::GetGold(), "1000");
    EXPECT_TRUE(log.Contains("a negative amount"));
  }
  // Zero is the boundary: it counts as a successful spend and leaves the balance as it was.
  EXPECT_TRUE(UserData::SubGold("0")) << "nothing is taken, and that is allowed";
  EXPECT_EQ(UserData::GetGold(), "1000");
}

TEST_F(ProgressStore, ValuesReachTheFileAtOnce) {
  namespace fs = std::filesystem;
  fs::path file = assets_->dir() / "progress.db";
  // From here the store works on this new file, which has no records, so the defaults of 1000 gold
  // and 1 key apply again.
  ASSERT_TRUE(Prefs::Open(file.string()));
  UserData::AddGold("250");
  UserData::AddKey(1);
  UserData::SetTodayTime("ContinuousLogin");
  // Closing and opening again means that the values read below come from the file and not from
  // what the store held while it was being written.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(file.string()));
  EXPECT_EQ(UserData::GetGold(), "1250");
  // The default key plus the one added.
  EXPECT_EQ(UserData::GetKey(), 2);
  EXPECT_EQ(UserData::GetTodayTime("ContinuousLogin"), "2024-03-10-12:00:00");
  Prefs::Close();
}

}  // namespace
