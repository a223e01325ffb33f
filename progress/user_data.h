#pragma once
// The player's progress between runs. Every value lives in the settings store (eng::Prefs) under a
// fixed key or a prefix followed by numbers; each read goes to the store and each write goes straight
// to it, nothing is kept here. Gold amounts are decimal texts ("1000"), everything else 32-bit ints.
#include <functional>
#include <string>

class UserData {
 public:
  // ------------------------------------------------------------------------------------ wallet
  static std::string GetGold();
  // Stores `num` as the balance when it is a decimal number (written back in its shortest form).
  static void SetGold(const std::string& num);
  // Adds `num` to the balance and its whole value to the lifetime sum "GoldSum".
  static void AddGold(const std::string& num);
  // Takes `num` off the balance when it covers it; false (and nothing changes) otherwise.
  static bool SubGold(const std::string& num);
  static void AddToGoldSum(int num);  // adds `num` to the lifetime sum
  static int GetGoldSum();
  static int GetKey();
  static void SetKey(int num);
  static void AddKey(int num);  // never above 3 keys
  static bool SubKey(int num);
  static constexpr int kMaxKeys = 3;
  // The highest level a stored value is read as: far beyond what can be played, and low enough that
  // the next level (and the level numbers worked out from it) never overflow.
  static constexpr int kMaxLevel = 1000000000;

  // ------------------------------------------------------------------- play position and records
  // The stored mode of the level being played: a normal level, or a challenge against the clock.
  static constexpr int kModeNormal = 1, kModeChallenge = 2;
  static int GetRecentMode();
  static void SetRecentMode(int mode);
  static bool IsRecentMode(int mode);
  static int GetRecentLevel();
  static void SetRecentLevel(int level);
  static bool IsRecentLevel(int level);
  static int GetRecentMap();
  static void SetRecentMap(int id);  // also gives the map its cool-down
  static bool IsRecentMap(int id);
  static void SetCurMapIDOdds(int id, int odds);
  static int TickMapCooldown(int id);  // counts the cool-down down by one as it reads
  static bool TickIsMapCoolingDown(int id);     // still cooling down after this read
  static void SetUnlockedMap(int mapID, int isUnlock, int block);
  static bool IsUnlockedMap(int mapID, int block);
  static void SetModeAddLevelStar(int _mode, int _level, int _star);  // keeps the higher count
  static int GetModeAddLevelStar(int _mode, int _level);
  static void SetPastModeAddLevel(int _mode, int _level);
  static int GetPastModeAddLevel(int _mode, int _level);
  static void AddToDestroyBlockSum(int num);  // adds `num`
  static int GetDestroyBlockSum();

  // ----------------------------------------------------------------------------------- weapons
  static int GetRecentWeapon();
  static void SetRecentWeapon(int id);
  static bool IsRecentWeapon(int id);
  static void SetWeapon(int id, int num);
  static int GetWeapon(int id);  // the weapon's initNum until written
  static void AddWeapon(int id, int num);
  static bool IsHasWeapon(int id);
  static void SetWeaponUseTime(int id, int time);  // also stamps the moment
  static int GetWeaponUseTime(int id);
  static void AddWeaponUseTime(int id, int time);
  static void SubWeaponUseTime(int id, int time);
  static void RefreshWeaponUseTime(int id);  // takes off the seconds passed since the last write
  static void SetAwardWeaponProgress(int progress);
  static int GetAwardWeaponProgress();
  static void SetAwardWeaponID(int id);
  static int GetAwardWeaponID();
  static void SetGoldLottoNum(int num);
  static int GetGoldLottoNum();
  static void AddGoldLottoNum(int num);
  static void SetKeyLottoNum(int num);
  static int GetKeyLottoNum();
  static void AddKeyLottoNum(int num);
  static void SetLottoSum(int sum);
  static int GetLottoSum();
  static void AddLottoSum(int num);

  // ------------------------------------------------------------------------------ achievements
  static void SetAchieveProgress(int achieveId, int progress);
  static int GetAchieveProgress(int achieveId);
  static void AddAchieveProgress(int achieveId, int progress);
  static void SetAchieveIsDraw(int achieveId, int targetid, int isDraw);
  static int GetAchieveIsDraw(int achieveId, int targetid);
  static bool IsDrawAchieve(int achieveId, int targetid);
  static void SetAchieveIsPrompt(int achieveId, int targetid, int isPrompt);
  static int GetAchieveIsPrompt(int achieveId, int targetid);
  static bool IsPromptAchieve(int achieveId, int targetid);

  // ---------------------------------------------------------------- settings and one-time prompts
  static void SetLang(int langid);
  static int GetLang();
  static void OpenSound();
  static void CloseSound();
  static bool IsOpenSound();
  static void OpenShake();
  static void CloseShake();
  static bool IsOpenShake();
  static void SetIsPrompt(int type, int isPrompt);
  static int GetIsPrompt(int type);
  static bool IsPrompt(int type);  // true while the hint has not been shown
  static void SetIsRate(int isRate);
  static bool IsRatedElseCountDown();  // true once rated; otherwise counts the rating countdown down
  static void SetRateOdds(int odds);
  static int GetRateOdds();
  static void RefreshRateOdds();
  static bool TickRateCountdown();

  // --------------------------------------------------------------------------- player lifecycle
  static void SetFirstLoginGame();
  static int GetFirstLoginGame();
  static void SetIsNewPayer(int isNew);
  static bool IsNewPayer();
  static void SetIsSign(int isSign);
  static bool IsSign();
  static void SetContinuousLoginDays(int _days);
  static int GetContinuousLoginDays();
  static void AddContinuousLoginDays();
  static void SetShareSum(int num);
  static int GetShareSum();
  static void AddShareSum();
  static bool IsShare();
  static void SetNewbieGuideCurStep(int step);
  static int GetNewbieGuideCurStep();
  static void NextNewbieGuideCurStep();
  static void SetNewbieGuideRestoreStep(int step);
  static int GetNewbieGuideRestoreStep();

  // ------------------------------------------------------------------------ day and time stamps
  static void SetToday();
  static std::string GetToday();
  static bool IsPassDay();
  static void SetNamedDay(const std::string& name);
  static std::string GetNamedDay(const std::string& name);
  static bool IsPassNamedDay(const std::string& name);
  static void SetTodayTime(const std::string& name);
  static std::string GetTodayTime(const std::string& name);
  static bool IsPassDayTime(const std::string& name);
  // Whether a store key holds one of the stamps above (a date or a time of the wall clock).
  static bool IsClockStampKey(const std::string& key);

  // ---------------------------------------------------------------------------- daily counters
  static void SetEveryDay_LevelNum(int sum);
  static int GetEveryDay_LevelNum();
  static void AddEveryDay_LevelNum();
  static void RefreshEveryDay_LevelNum();
  static void SetEveryDay_AddGold(const std::string& num);
  static std::string GetEveryDay_AddGold();
  static void AddEveryDay_AddGold(const std::string& _num, const std::string& _name);
  static void RefreshEveryDay_AddGold();
  static void SetEveryDay_SubGold(const std::string& num);
  static std::string GetEveryDay_SubGold();
  static void AddEveryDay_SubGold(const std::string& _num, const std::string& _name);
  static void RefreshEveryDay_SubGold();
  static void SetEveryDay_LoginGameNum(int num);
  static int GetEveryDay_LoginGameNum();
  static void SetEveryDay_RewardAdvert(int num);
  static int GetEveryDay_RewardAdvert();
  static void SetLoginGameDayNum(int num);
  static int GetLoginGameDayNum();
};

// Where the progress store reaches the analytics reporter, which sets these slots when it starts and
// empties them when it goes; an unset slot sends nothing, so the store also runs alone (tests, tools).
struct UserDataLinks {
  // StatisticData: a weapon granted, the gold won and spent today (the amount and where, reported as
  // it is added and as the day's sum when the day rolls over), the levels played today, a tutorial step
  // done.
  std::function<void(int id)> OnStatistic_GetEquip;
  std::function<void(const std::string& num, const std::string& name)> OnStatistic_EveryDay_GetGold;
  std::function<void(const std::string& num, const std::string& name)> OnStatistic_EveryDay_SubGold;
  std::function<void(int sum)> OnStatistic_EveryDay_LevelNum;
  std::function<void(int step)> OnStatistic_NewbieGuide;

  static UserDataLinks& Get();
};
