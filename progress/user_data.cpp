/*
 * Reads and writes the player's saved state as ints and texts in Prefs under string keys; no value
 * is cached here, so a getter sees what the store holds now. Gold travels as decimal text and is
 * added up as double, while counters are ints. The balance, the keys and the recent level are
 * brought into range on reading, so their setters apply no range. Some changes also call a
 * callback in UserDataLinks, tested first because it may be unset. Time stamps go through
 * SetTodayTime, and the weapon timers and the login streak later measure from them.
 */
#include "progress/user_data.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <map>

#include "config/decimal_text.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/settings_store.h"

using eng::Prefs;

namespace {

// "weapon_5", "UnlockedMap_12_0".
std::string Key(const char* prefix, int a) { return prefix + std::to_string(a); }
// The underscore between the numbers keeps pairs apart: without it (1, 23) and (12, 3) would share
// one key.
std::string Key(const char* prefix, int a, int b) { return prefix + std::to_string(a) + "_" + std::to_string(b); }

int Get(const std::string& key, int def = 0) { return Prefs::GetInt(key, def); }
void Set(const std::string& key, int v) { Prefs::SetInt(key, v); }
void Add(const std::string& key, int delta, int def = 0) { Set(key, DecimalText::SatAdd(Get(key, def), delta)); }

// Says once that a stored value lies outside what the game can reach and how it is read instead; said
// again only when the stored value changes.
void LogClamped(const std::string& key, const std::string& held, const std::string& readAs) {
  static std::map<std::string, std::string> said;
  // try_emplace inserts only a key not seen yet, so `fresh` marks its first report in this run.
  // Held values of 99, 99 and 120 in turn log twice.
  auto [it, fresh] = said.try_emplace(key, held);
  if (!fresh && it->second == held) return;
  it->second = held;
  eng::Log::Write("UserData: \"" + key + "\" holds " + held + ", outside what the game reaches; read as " + readAs);
}

// An int value read inside [lo, hi].
int GetClamped(const std::string& key, int def, int lo, int hi) {
  // An absent key yields `def`, which passes the same range check. Only the returned value is
  // corrected; the store keeps what it held.
  int v = Get(key, def);
  if (v >= lo && v <= hi) return v;
  int clamped = std::clamp(v, lo, hi);
  LogClamped(key, std::to_string(v), std::to_string(clamped));
  return clamped;
}

// A stored gold text. Only the store writes these keys, but a value put in by hand as an integer (the
// driver's "prefs set Gold 500") is read for what it says rather than as absent. An amount that had
// overflowed to "Infinity" (older games wrote that) reads as the largest amount.
std::string AmountText(const std::string& key, const std::string& def) {
  if (Prefs::TypeOf(key) == eng::PrefType::Int) return std::to_string(Prefs::GetInt(key));
  std::string text = Prefs::GetString(key, def);
  if (text == "Infinity") {
    std::string max = DecimalText::Format(DBL_MAX);
    LogClamped(key, "\"" + text + "\"", max);
    return max;
  }
  return text;
}

// A gold text as a double; a stored text that does not read (only possible when something else wrote
// the store) counts as 0 and says so.
double StoredAmount(const std::string& key, const std::string& def) {
  std::string text = AmountText(key, def);
  if (auto v = DecimalText::Parse(text)) return *v;
  eng::Log::Write("UserData: \"" + key + "\" holds \"" + text + "\", not a number; read as 0");
  return 0;
}

// The balance: never below 0, however the store was changed.
double StoredGold() {
  double v = StoredAmount("Gold", StaticData::startGold);
  if (v >= 0) return v;
  LogClamped("Gold", DecimalText::Format(v), "0");
  return 0;
}

// Sums of gold stop at the largest amount a double holds instead of becoming infinite.
double GoldSum(double a, double b) { return std::clamp(a + b, -DBL_MAX, DBL_MAX); }

// An amount handed in by a caller; nothing (logged) when it is not a decimal number.
std::optional<double> Amount(const char* op, const std::string& num) {
  auto v = DecimalText::Parse(num);
  if (!v) eng::Log::Write(std::string("UserData: ") + op + " ignores \"" + num + "\": not a decimal number");
  return v;
}

// Adds `num` to a daily gold sum, then reports it unless it came from the level itself ("Game").
void AddDailyGold(const char* op, const char* key, const std::string& num, const std::string& name,
                  const std::function<void(const std::string&, const std::string&)>& report) {
  auto v = Amount(op, num);
  if (!v) return;
  // The sum is stored before the callback runs, and the callback gets the single amount: with 100
  // stored and "20" added, the store holds 120 and the report says "20".
  Prefs::SetString(key, DecimalText::Format(GoldSum(StoredAmount(key, "0"), *v)));
  if (name != "Game" && report) report(num, name);
}

void RefreshDailyGold(const char* key, const std::function<void(const std::string&, const std::string&)>& report) {
  // Reports the closing sum with an empty name before the reset; in the other order the day's
  // total would be lost.
  if (report) report(AmountText(key, "0"), "");
  Prefs::SetString(key, "0");
}

// Read for a name never stamped. Being long past, it makes the first call of
// AddContinuousLoginDays start a streak at 1.
constexpr const char* kTimeStampDefault = "2011-11-11-00:00:00";

}  // namespace

UserDataLinks& UserDataLinks::Get() {
  static UserDataLinks links;
  return links;
}

// ------------------------------------------------------------------------------------------ wallet

std::string UserData::GetGold() {
  std::string text = AmountText("Gold", StaticData::startGold);
  auto v = DecimalText::Parse(text);
  // Only a negative balance goes through StoredGold, which logs it and gives 0. Otherwise the text
  // is returned as held, without a round trip through double that could change its digits.
  return v && *v < 0 ? DecimalText::Format(StoredGold()) : text;
}

void UserData::SetGold(const std::string& num) {
  if (auto v = Amount("SetGold", num)) Prefs::SetString("Gold", DecimalText::Format(*v));
}

void UserData::AddGold(const std::string& num) {
  auto v = Amount("AddGold", num);
  if (!v) return;
  // Starts from StoredGold, so a stored -50 counts as 0 and adding 30 gives 30, not -20.
  Prefs::SetString("Gold", DecimalText::Format(GoldSum(StoredGold(), *v)));
  // "GoldSum" is an int counter, so an amount such as "12.5" reaches the balance but not this
  // total.
  if (auto whole = DecimalText::ParseInt(num))
    AddToGoldSum(*whole);
  else
    eng::Log::Write("UserData: \"" + num + "\" is not a 32-bit whole number; left out of \"GoldSum\"");
}

bool UserData::SubGold(const std::string& num) {
  auto v = Amount("SubGold", num);
  if (!v) return false;
  double held = StoredGold();
  // Spending the whole balance is allowed: with 100 held, 100 leaves 0 and returns true, while 101
  // returns false and changes nothing.
  if (held < *v) return false;
  Prefs::SetString("Gold", DecimalText::Format(GoldSum(held, -*v)));
  return true;
}

void UserData::AddToGoldSum(int num) { Add("GoldSum", num); }
int UserData::GetGoldSum() { return Get("GoldSum"); }

int UserData::GetKey() { return GetClamped("key", StaticData::startKey, 0, kMaxKeys); }
void UserData::SetKey(int num) { Set("key", num); }
void UserData::AddKey(int num) { Set("key", std::min(DecimalText::SatAdd(GetKey(), num), kMaxKeys)); }
bool UserData::SubKey(int num) {
  if (num < 0) {
    eng::Log::Write("UserData: SubKey ignores " + std::to_string(num) + ": a negative amount");
    return false;
  }
  int held = GetKey();
  if (held < num) return false;
  // `num` lies between 0 and `held` here, so -num cannot overflow and the result cannot drop below
  // 0.
  Set("key", DecimalText::SatAdd(held, -num));
  return true;
}

// ---------------------------------------------------------------------- play position and records

int UserData::GetRecentMode() { return Get("recentmode", kModeNormal); }
void UserData::SetRecentMode(int mode) { Set("recentmode", mode); }
bool UserData::IsRecentMode(int mode) { return GetRecentMode() == mode; }

int UserData::GetRecentLevel() { return GetClamped("recentlevel", StaticData::startLevel, 1, kMaxLevel); }
void UserData::SetRecentLevel(int level) {
  // Written before the checkpoint so that the new level is part of what gets folded in.
  Set("recentlevel", level);
  // A level's end: what the level earned is folded into the progress file, so a lost or damaged log
  // later costs at most the level being played.
  Prefs::Checkpoint();
}
bool UserData::IsRecentLevel(int level) { return GetRecentLevel() == level; }

int UserData::GetRecentMap() { return Get("recentMap"); }
void UserData::SetRecentMap(int id) {
  SetCurMapIDOdds(id, StaticData::createMapOdds);
  Set("recentMap", id);
}
bool UserData::IsRecentMap(int id) { return GetRecentMap() == id; }

void UserData::SetCurMapIDOdds(int id, int odds) { Set(Key("CurMapIDOdds_", id), odds); }
int UserData::TickMapCooldown(int id) {
  const std::string key = Key("CurMapIDOdds_", id);
  int v = Get(key);
  // Counts down one step a call and stops at 0: a stored 2 returns 1, then 0, then 0 again without
  // a write.
  if (v >= 1) {
    Set(key, v - 1);
    return v - 1;
  }
  return v;
}
// Asking uses up one step of the cooldown. With 2 stored, the first call returns true and the
// second false.
bool UserData::TickIsMapCoolingDown(int id) { return TickMapCooldown(id) > 0; }

void UserData::SetUnlockedMap(int mapID, int isUnlock, int block) { Set(Key("UnlockedMap_", mapID, block), isUnlock); }
bool UserData::IsUnlockedMap(int mapID, int block) { return Get(Key("UnlockedMap_", mapID, block)) == 1; }

void UserData::SetModeAddLevelStar(int _mode, int _level, int _star) {
  const std::string key = Key("game__", _mode, _level);
  // Keeps the best result: with 2 stored, a 1 leaves 2 and a 3 replaces it.
  Set(key, std::max(Get(key), _star));
}
int UserData::GetModeAddLevelStar(int _mode, int _level) { return Get(Key("game__", _mode, _level)); }
void UserData::SetPastModeAddLevel(int _mode, int _level) { Set(Key("PastGame__", _mode, _level), 1); }
int UserData::GetPastModeAddLevel(int _mode, int _level) { return Get(Key("PastGame__", _mode, _level)); }

void UserData::AddToDestroyBlockSum(int num) { Add("DestroyBlockSum", num); }
int UserData::GetDestroyBlockSum() { return Get("DestroyBlockSum"); }

// ----------------------------------------------------------------------------------------- weapons

int UserData::GetRecentWeapon() { return Get("recentWeapon", StaticData::startWeaponID); }
void UserData::SetRecentWeapon(int id) { Set("recentWeapon", id); }
bool UserData::IsRecentWeapon(int id) { return GetRecentWeapon() == id; }

void UserData::SetWeapon(int id, int num) { Set(Key("weapon_", id), num); }
int UserData::GetWeapon(int id) {
  const WeaponData* w = ConfigTables::GetWeaponData(id);
  // A weapon never written to the store counts as its configured initNum, and an id without a
  // table entry as 0. AddWeapon relies on this for the number already held.
  return Get(Key("weapon_", id), w ? w->initNum : 0);
}

void UserData::AddWeapon(int id, int num) {
  const WeaponData* w = ConfigTables::GetWeaponData(id);
  if (!w) {
    eng::Log::Write("UserData: AddWeapon ignores weapon " + std::to_string(id) + ": no such weapon");
    return;
  }
  if (auto& report = UserDataLinks::Get().OnStatistic_GetEquip) report(id);
  const int held = GetWeapon(id);
  // Copied: the achievement call below may read the configuration again.
  const int getType = w->getType, useTime = w->useTime, maxNum = w->maxNum;
  if (getType == WeaponData::kGetTryOut) AddWeaponUseTime(id, useTime);
  // Counts only when none was held, so further copies add nothing to "weaponSum". It must use the
  // number read before SetWeapon below changes it.
  if (held == 0) Achievements::AddProgress("weaponSum", 1);
  // Surplus over maxNum is dropped: 3 held plus 5 with a maxNum of 6 gives 6.
  SetWeapon(id, std::min(DecimalText::SatAdd(held, num), maxNum));
}

bool UserData::IsHasWeapon(int id) { return GetWeapon(id) > 0; }

void UserData::SetWeaponUseTime(int id, int time) {
  Set(Key("weaponTime_", id), time);
  // Renewed with every write of the time, so RefreshWeaponUseTime does not charge the same seconds
  // twice. The stamp lives under "time_weapon_5", apart from the count under "weapon_5".
  SetTodayTime(Key("weapon_", id));
}
int UserData::GetWeaponUseTime(int id) { return Get(Key("weaponTime_", id)); }
void UserData::AddWeaponUseTime(int id, int time) {
  SetWeaponUseTime(id, DecimalText::SatAdd(GetWeaponUseTime(id), time));
}
void UserData::SubWeaponUseTime(int id, int time) {
  int left = GetWeaponUseTime(id);
  // With nothing left, neither the time nor its stamp is written. The next AddWeaponUseTime renews
  // the stamp, so the idle stretch is not charged to the new time.
  if (left < 1) return;
  // Negating INT_MIN would overflow, so that one value becomes INT_MAX instead. The result stops
  // at 0: 10 left minus 15 gives 0.
  SetWeaponUseTime(id, std::max(DecimalText::SatAdd(left, time == INT_MIN ? INT_MAX : -time), 0));
}
void UserData::RefreshWeaponUseTime(int id) {
  // A clock set back gives no time: the stamp only moves to now.
  int passed = TimeTexts::GetTimeDifference_Seconds(GetTodayTime(Key("weapon_", id)));
  // With 60 seconds left and a stamp 25 seconds old, 35 remain and the stamp moves to now.
  SubWeaponUseTime(id, std::max(passed, 0));
}

void UserData::SetAwardWeaponProgress(int progress) { Set("AwardWeaponProgress", progress); }
int UserData::GetAwardWeaponProgress() { return Get("AwardWeaponProgress"); }
void UserData::SetAwardWeaponID(int id) { Set("AwardWeaponID", id); }
int UserData::GetAwardWeaponID() { return Get("AwardWeaponID", StaticData::startAwardWeaponID); }

void UserData::SetGoldLottoNum(int num) { Set("GoldLottoNum", num); }
int UserData::GetGoldLottoNum() { return Get("GoldLottoNum"); }
void UserData::AddGoldLottoNum(int num) {
  Add("GoldLottoNum", num);
  // "LottoSum" counts calls for both kinds of draw: a call with 5 adds 5 to "GoldLottoNum" but 1
  // here.
  AddLottoSum(1);
}
void UserData::SetKeyLottoNum(int num) { Set("KeyLottoNum", num); }
int UserData::GetKeyLottoNum() { return Get("KeyLottoNum"); }
void UserData::AddKeyLottoNum(int num) {
  Add("KeyLottoNum", num);
  AddLottoSum(1);
}
void UserData::SetLottoSum(int sum) { Set("LottoSum", sum); }
int UserData::GetLottoSum() { return Get("LottoSum"); }
void UserData::AddLottoSum(int num) { Add("LottoSum", num); }

// ------------------------------------------------------------------------------------ achievements

void UserData::SetAchieveProgress(int achieveId, int progress) { Set(Key("achive_", achieveId), progress); }
int UserData::GetAchieveProgress(int achieveId) { return Get(Key("achive_", achieveId)); }
// The spelling "achive_" is part of the saved data; changing it would make stored progress read as
// 0.
void UserData::AddAchieveProgress(int achieveId, int progress) { Add(Key("achive_", achieveId), progress); }

void UserData::SetAchieveIsDraw(int achieveId, int targetid, int isDraw) {
  Set(Key("achivedraw_", achieveId, targetid), isDraw);
}
int UserData::GetAchieveIsDraw(int achieveId, int targetid) { return Get(Key("achivedraw_", achieveId, targetid)); }
bool UserData::IsDrawAchieve(int achieveId, int targetid) { return GetAchieveIsDraw(achieveId, targetid) == 1; }

void UserData::SetAchieveIsPrompt(int achieveId, int targetid, int isPrompt) {
  Set(Key("achivePrompt_", achieveId, targetid), isPrompt);
}
int UserData::GetAchieveIsPrompt(int achieveId, int targetid) { return Get(Key("achivePrompt_", achieveId, targetid)); }
bool UserData::IsPromptAchieve(int achieveId, int targetid) { return GetAchieveIsPrompt(achieveId, targetid) == 1; }

// ------------------------------------------------------------------- settings and one-time prompts

void UserData::SetLang(int langid) { Set("lang", langid); }
int UserData::GetLang() { return Get("lang"); }

// 0 stands for on and 1 for off, so a store without the key has sound on. Shake follows the same
// rule.
void UserData::OpenSound() { Set("sound", 0); }
void UserData::CloseSound() { Set("sound", 1); }
bool UserData::IsOpenSound() { return Get("sound") == 0; }
void UserData::OpenShake() { Set("Shake", 0); }
void UserData::CloseShake() { Set("Shake", 1); }
bool UserData::IsOpenShake() { return Get("Shake") == 0; }

void UserData::SetIsPrompt(int type, int isPrompt) { Set(Key("IsPrompt_", type), isPrompt); }
int UserData::GetIsPrompt(int type) { return Get(Key("IsPrompt_", type)); }
// Reversed against the stored flag: true while the value is anything but 1, which includes a type
// never stored.
bool UserData::IsPrompt(int type) { return GetIsPrompt(type) != 1; }

void UserData::SetIsRate(int isRate) { Set("IsRate", isRate); }
bool UserData::IsRatedElseCountDown() {
  if (Get("IsRate") == 1) return true;
  // False means the countdown has just run out. Each call for a player not marked as rated uses up
  // one step, so ask once per occasion and keep the answer.
  return !TickRateCountdown();
}
void UserData::SetRateOdds(int odds) { Set("RateOdds", odds); }
int UserData::GetRateOdds() { return Get("RateOdds", StaticData::firstRateOdds); }
void UserData::RefreshRateOdds() { SetRateOdds(eng::Random::Range(StaticData::minRateOdds, StaticData::maxRateOdds)); }
bool UserData::TickRateCountdown() {
  // A stored 3 gives false with 2 left, false with 1 left, then true, and a new start value is
  // drawn at that moment.
  int left = DecimalText::SatAdd(GetRateOdds(), -1);
  if (left <= 0) {
    RefreshRateOdds();
    return true;
  }
  SetRateOdds(left);
  return false;
}

// ------------------------------------------------------------------------------- player lifecycle

void UserData::SetFirstLoginGame() { Set("FirstLoginGame", 1); }
int UserData::GetFirstLoginGame() { return Get("FirstLoginGame"); }
void UserData::SetIsNewPayer(int isNew) { Set("IsNewPayer", isNew); }
bool UserData::IsNewPayer() { return Get("IsNewPayer") != 0; }
void UserData::SetIsSign(int isSign) { Set("isSign", isSign); }
bool UserData::IsSign() { return Get("isSign") == 1; }

void UserData::SetContinuousLoginDays(int _days) {
  SetTodayTime("ContinuousLogin");
  Set("ContinuousLoginDays", _days);
}
int UserData::GetContinuousLoginDays() { return Get("ContinuousLoginDays", 1); }
void UserData::AddContinuousLoginDays() {
  // Measured before the setters below overwrite the stamp. A count of 4 becomes 5 when the gap is
  // under 2 days, else 1. A gap of 0 also adds one, so call this once per login day.
  int days = TimeTexts::GetTimeDifference_Days(GetTodayTime("ContinuousLogin"));
  if (days >= 2)
    SetContinuousLoginDays(1);
  else
    SetContinuousLoginDays(DecimalText::SatAdd(GetContinuousLoginDays(), 1));
}

void UserData::SetShareSum(int num) { Set("ShareSum", num); }
int UserData::GetShareSum() { return Get("ShareSum"); }
void UserData::AddShareSum() { Add("ShareSum", 1); }
// True while the count is below the configured limit: with a limit of 3 it turns false at the
// third share.
bool UserData::IsShare() { return GetShareSum() < StaticData::shareSum; }

void UserData::SetNewbieGuideCurStep(int step) { Set("NewbieGuideCurStep", step); }
int UserData::GetNewbieGuideCurStep() { return Get("NewbieGuideCurStep"); }
void UserData::NextNewbieGuideCurStep() {
  int step = GetNewbieGuideCurStep();
  // The next step is saved before the report, which carries the step just left: from step 3 the
  // store gets 4 and the callback 3.
  SetNewbieGuideCurStep(DecimalText::SatAdd(step, 1));
  if (auto& report = UserDataLinks::Get().OnStatistic_NewbieGuide) report(step);
}
void UserData::SetNewbieGuideRestoreStep(int step) { Set("NewbieGuideRestoreStep", step); }
int UserData::GetNewbieGuideRestoreStep() { return Get("NewbieGuideRestoreStep"); }

// --------------------------------------------------------------------------- day and time stamps

void UserData::SetToday() {
  // Repeated calls on one day leave the store alone. Code that needs IsPassDay must ask before
  // this call, because the answer is false afterwards.
  if (IsPassDay()) Prefs::SetString("today", TimeTexts::GetToday());
}
std::string UserData::GetToday() { return Prefs::GetString("today", ""); }
bool UserData::IsPassDay() { return GetToday() != TimeTexts::GetToday(); }

void UserData::SetNamedDay(const std::string& name) {
  if (IsPassNamedDay(name)) Prefs::SetString("today_" + name, TimeTexts::GetToday());
}
// A name never stamped reads as this past day, so IsPassNamedDay is true for it. Each name has its
// own key, so marking one leaves the others due.
std::string UserData::GetNamedDay(const std::string& name) { return Prefs::GetString("today_" + name, "2017-1-1"); }
bool UserData::IsPassNamedDay(const std::string& name) { return GetNamedDay(name) != TimeTexts::GetToday(); }

void UserData::SetTodayTime(const std::string& name) {
  if (IsPassDayTime(name)) Prefs::SetString("time_" + name, TimeTexts::GetTodayTime());
}
std::string UserData::GetTodayTime(const std::string& name) {
  return Prefs::GetString("time_" + name, kTimeStampDefault);
}
bool UserData::IsClockStampKey(const std::string& key) {
  // rfind with position 0 matches only at the start of the key. The prefixes cover the stamps
  // written above: "today", "today_" plus a name and "time_" plus a name. A stamp stored under
  // another prefix would not be recognised.
  return key.rfind("today", 0) == 0 || key.rfind("time_", 0) == 0;
}
bool UserData::IsPassDayTime(const std::string& name) { return GetTodayTime(name) != TimeTexts::GetTodayTime(); }

// ------------------------------------------------------------------------------- daily counters

void UserData::SetEveryDay_LevelNum(int sum) {
  Set("EveryDay_LevelNum", sum);
  // Reports the day's whole count, not the step. A sum of 0 stays silent, so
  // RefreshEveryDay_LevelNum resets without a report.
  if (auto& report = UserDataLinks::Get().OnStatistic_EveryDay_LevelNum; sum > 0 && report) report(sum);
}
int UserData::GetEveryDay_LevelNum() { return Get("EveryDay_LevelNum"); }
void UserData::AddEveryDay_LevelNum() { SetEveryDay_LevelNum(DecimalText::SatAdd(GetEveryDay_LevelNum(), 1)); }
void UserData::RefreshEveryDay_LevelNum() { SetEveryDay_LevelNum(0); }

void UserData::SetEveryDay_AddGold(const std::string& num) {
  if (auto v = Amount("SetEveryDay_AddGold", num)) Prefs::SetString("EveryDay_AddGold", DecimalText::Format(*v));
}
std::string UserData::GetEveryDay_AddGold() { return AmountText("EveryDay_AddGold", "0"); }
void UserData::AddEveryDay_AddGold(const std::string& _num, const std::string& _name) {
  AddDailyGold("AddEveryDay_AddGold", "EveryDay_AddGold", _num, _name,
               UserDataLinks::Get().OnStatistic_EveryDay_GetGold);
}
void UserData::RefreshEveryDay_AddGold() {
  // Call this before the new day's first gold is added, or that gold is reported with the old day
  // and wiped by the reset.
  RefreshDailyGold("EveryDay_AddGold", UserDataLinks::Get().OnStatistic_EveryDay_GetGold);
}

void UserData::SetEveryDay_SubGold(const std::string& num) {
  if (auto v = Amount("SetEveryDay_SubGold", num)) Prefs::SetString("EveryDay_SubGold", DecimalText::Format(*v));
}
std::string UserData::GetEveryDay_SubGold() { return AmountText("EveryDay_SubGold", "0"); }
void UserData::AddEveryDay_SubGold(const std::string& _num, const std::string& _name) {
  AddDailyGold("AddEveryDay_SubGold", "EveryDay_SubGold", _num, _name,
               UserDataLinks::Get().OnStatistic_EveryDay_SubGold);
}
void UserData::RefreshEveryDay_SubGold() {
  RefreshDailyGold("EveryDay_SubGold", UserDataLinks::Get().OnStatistic_EveryDay_SubGold);
}

// Stored as given and without a report, unlike SetEveryDay_LevelNum; the caller supplies the new
// total.
void UserData::SetEveryDay_LoginGameNum(int num) { Set("EveryDay_LoginGameNum", num); }
int UserData::GetEveryDay_LoginGameNum() { return Get("EveryDay_LoginGameNum"); }
void UserData::SetEveryDay_RewardAdvert(int num) { Set("EveryDay_RewardAdvert", num); }
int UserData::GetEveryDay_RewardAdvert() { return Get("EveryDay_RewardAdvert"); }
void UserData::SetLoginGameDayNum(int num) { Set("LoginGameDayNum", num); }
int UserData::GetLoginGameDayNum() { return Get("LoginGameDayNum"); }
