/*
 * Publishes the operations of the progress store and of the configuration service by name, so that
 * the driver can call them. RegisterConfigCalls fills the shared CallRegistry in two passes, one
 * per name prefix. Plain operations are handed over as function pointers under their own names.
 * Record lookups go through AddRecordLookup, which turns the record found into JSON, and the short
 * number form has its own adapter because its first argument may be a text or a number. A further
 * plain operation becomes callable with one more line in the matching group.
 */
#include "config/config_calls.h"

#include "config/game_config.h"
#include "platform/driver/driver.h"
#include "progress/user_data.h"

namespace {

using eng::CallRegistry;
using eng::DriverArgs;

// A lookup that answers with the record's fields, or null when there is none.
template <class T, class... A>
void AddRecordLookup(const std::string& name, const T* (*f)(A...)) {
  // The argument count comes from the signature of f: GetLevelData(int, int) registers with 2 and
  // GetMapData(int) with 1. f is captured by value because the lambda outlives this call.
  CallRegistry::Add(name, static_cast<int>(sizeof...(A)), [f](const DriverArgs& args) -> nlohmann::json {
    const T* r = nullptr;
    // The branch is chosen at compile time, since a one-parameter f would not compile in the
    // two-argument call. A lookup with three parameters would need a branch of its own.
    if constexpr (sizeof...(A) == 1)
      r = f(eng::DriverInt(args[0]));
    else
      r = f(eng::DriverInt(args[0]), eng::DriverInt(args[1]));
    // ToJson builds a new object from the fields, so the answer keeps no pointer into the tables,
    // which a reload would leave dangling.
    return r ? r->ToJson() : nlohmann::json(nullptr);
  });
}

void RegisterUserData() {
// The operation's name serves twice: PS_USERDATA(AddGold) registers "UserData.AddGold" with
// &UserData::AddGold. Renaming a method therefore renames its call, and whatever uses the old name
// has to follow.
#define PS_USERDATA(op) CallRegistry::Add("UserData." #op, &UserData::op)
  // Wallet.
  PS_USERDATA(GetGold);
  PS_USERDATA(SetGold);
  PS_USERDATA(AddGold);
  PS_USERDATA(SubGold);
  PS_USERDATA(AddToGoldSum);
  PS_USERDATA(GetGoldSum);
  PS_USERDATA(GetKey);
  PS_USERDATA(SetKey);
  PS_USERDATA(AddKey);
  PS_USERDATA(SubKey);
  // Play position and records.
  PS_USERDATA(GetRecentMode);
  PS_USERDATA(SetRecentMode);
  PS_USERDATA(IsRecentMode);
  // ConfigTables::GetRecentMapID reads this value first: a level within the starting maps gets its
  // fixed map, a later one a draw.
  PS_USERDATA(GetRecentLevel);
  PS_USERDATA(SetRecentLevel);
  PS_USERDATA(IsRecentLevel);
  PS_USERDATA(GetRecentMap);
  PS_USERDATA(SetRecentMap);
  PS_USERDATA(IsRecentMap);
  PS_USERDATA(SetCurMapIDOdds);
  PS_USERDATA(TickMapCooldown);
  PS_USERDATA(TickIsMapCoolingDown);
  PS_USERDATA(SetUnlockedMap);
  PS_USERDATA(IsUnlockedMap);
  PS_USERDATA(SetModeAddLevelStar);
  PS_USERDATA(GetModeAddLevelStar);
  PS_USERDATA(SetPastModeAddLevel);
  PS_USERDATA(GetPastModeAddLevel);
  PS_USERDATA(AddToDestroyBlockSum);
  PS_USERDATA(GetDestroyBlockSum);
  // Weapons.
  PS_USERDATA(GetRecentWeapon);
  PS_USERDATA(SetRecentWeapon);
  PS_USERDATA(IsRecentWeapon);
  PS_USERDATA(SetWeapon);
  PS_USERDATA(GetWeapon);
  PS_USERDATA(AddWeapon);
  // The ownership test behind OwnedWeaponIds, IsHasAllWeapon and GetHasWeaponSum in the
  // configuration tables.
  PS_USERDATA(IsHasWeapon);
  PS_USERDATA(SetWeaponUseTime);
  PS_USERDATA(GetWeaponUseTime);
  PS_USERDATA(AddWeaponUseTime);
  PS_USERDATA(SubWeaponUseTime);
  PS_USERDATA(RefreshWeaponUseTime);
  PS_USERDATA(SetAwardWeaponProgress);
  PS_USERDATA(GetAwardWeaponProgress);
  PS_USERDATA(SetAwardWeaponID);
  PS_USERDATA(GetAwardWeaponID);
  PS_USERDATA(SetGoldLottoNum);
  PS_USERDATA(GetGoldLottoNum);
  PS_USERDATA(AddGoldLottoNum);
  PS_USERDATA(SetKeyLottoNum);
  PS_USERDATA(GetKeyLottoNum);
  PS_USERDATA(AddKeyLottoNum);
  PS_USERDATA(SetLottoSum);
  PS_USERDATA(GetLottoSum);
  PS_USERDATA(AddLottoSum);
  // Achievements.
  PS_USERDATA(SetAchieveProgress);
  PS_USERDATA(GetAchieveProgress);
  // Reaches the store without the AnnounceReachedTiers step that Achievements::AddProgress runs
  // right after this same operation.
  PS_USERDATA(AddAchieveProgress);
  PS_USERDATA(SetAchieveIsDraw);
  PS_USERDATA(GetAchieveIsDraw);
  PS_USERDATA(IsDrawAchieve);
  PS_USERDATA(SetAchieveIsPrompt);
  PS_USERDATA(GetAchieveIsPrompt);
  // A tier for which this answers true is passed over by AnnounceReachedTiers.
  PS_USERDATA(IsPromptAchieve);
  // Settings and one-time prompts.
  PS_USERDATA(SetLang);
  PS_USERDATA(GetLang);
  PS_USERDATA(OpenSound);
  PS_USERDATA(CloseSound);
  PS_USERDATA(IsOpenSound);
  PS_USERDATA(OpenShake);
  PS_USERDATA(CloseShake);
  PS_USERDATA(IsOpenShake);
  PS_USERDATA(SetIsPrompt);
  PS_USERDATA(GetIsPrompt);
  PS_USERDATA(IsPrompt);
  PS_USERDATA(SetIsRate);
  PS_USERDATA(IsRatedElseCountDown);
  PS_USERDATA(SetRateOdds);
  PS_USERDATA(GetRateOdds);
  PS_USERDATA(RefreshRateOdds);
  PS_USERDATA(TickRateCountdown);
  // Player lifecycle.
  PS_USERDATA(SetFirstLoginGame);
  PS_USERDATA(GetFirstLoginGame);
  PS_USERDATA(SetIsNewPayer);
  PS_USERDATA(IsNewPayer);
  PS_USERDATA(SetIsSign);
  PS_USERDATA(IsSign);
  PS_USERDATA(SetContinuousLoginDays);
  PS_USERDATA(GetContinuousLoginDays);
  PS_USERDATA(AddContinuousLoginDays);
  PS_USERDATA(SetShareSum);
  PS_USERDATA(GetShareSum);
  PS_USERDATA(AddShareSum);
  PS_USERDATA(IsShare);
  PS_USERDATA(SetNewbieGuideCurStep);
  PS_USERDATA(GetNewbieGuideCurStep);
  PS_USERDATA(NextNewbieGuideCurStep);
  PS_USERDATA(SetNewbieGuideRestoreStep);
  PS_USERDATA(GetNewbieGuideRestoreStep);
  // Day and time stamps.
  PS_USERDATA(SetToday);
  PS_USERDATA(GetToday);
  PS_USERDATA(IsPassDay);
  PS_USERDATA(SetNamedDay);
  PS_USERDATA(GetNamedDay);
  PS_USERDATA(IsPassNamedDay);
  PS_USERDATA(SetTodayTime);
  PS_USERDATA(GetTodayTime);
  PS_USERDATA(IsPassDayTime);
  // Daily counters.
  PS_USERDATA(SetEveryDay_LevelNum);
  PS_USERDATA(GetEveryDay_LevelNum);
  PS_USERDATA(AddEveryDay_LevelNum);
  PS_USERDATA(RefreshEveryDay_LevelNum);
  PS_USERDATA(SetEveryDay_AddGold);
  PS_USERDATA(GetEveryDay_AddGold);
  PS_USERDATA(AddEveryDay_AddGold);
  PS_USERDATA(RefreshEveryDay_AddGold);
  PS_USERDATA(SetEveryDay_SubGold);
  PS_USERDATA(GetEveryDay_SubGold);
  PS_USERDATA(AddEveryDay_SubGold);
  PS_USERDATA(RefreshEveryDay_SubGold);
  PS_USERDATA(SetEveryDay_LoginGameNum);
  PS_USERDATA(GetEveryDay_LoginGameNum);
  PS_USERDATA(SetEveryDay_RewardAdvert);
  PS_USERDATA(GetEveryDay_RewardAdvert);
  PS_USERDATA(SetLoginGameDayNum);
  PS_USERDATA(GetLoginGameDayNum);
#undef PS_USERDATA
}

void RegisterConfig() {
// These names carry the prefix ZK_Config although the functions are taken from GameConfig. SetLang
// is registered without the macro because its cast has to state which signature is meant.
#define PS_CONFIG(op) CallRegistry::Add("ZK_Config." #op, &GameConfig::op)
  // Loading and lookups.
  PS_CONFIG(IsLoadedDone);
  AddRecordLookup("ZK_Config.GetLevelData", &ConfigTables::GetLevelData);
  AddRecordLookup("ZK_Config.GetWeaponData", &ConfigTables::GetWeaponData);
  AddRecordLookup("ZK_Config.GetMapData", &ConfigTables::GetMapData);
  AddRecordLookup("ZK_Config.GetNewbieGuideData", &ConfigTables::GetNewbieGuideData);
  PS_CONFIG(GetRecentMapID);
  PS_CONFIG(IsHasAllWeapon);
  PS_CONFIG(GetHasWeaponSum);
  // Texts.
  CallRegistry::Add("ZK_Config.SetLang", static_cast<void (*)(int)>(&Texts::SetLang));
  PS_CONFIG(LoadLang);
  PS_CONFIG(GetTxt);
  // Dates and time texts.
  PS_CONFIG(GetToday);
  PS_CONFIG(GetTodayTime);
  PS_CONFIG(GetTimeDifference_Days);
  PS_CONFIG(GetTimeDifference_Seconds);
  PS_CONFIG(GetTimeText_Second);
  PS_CONFIG(GetTimeText_Minute);
  PS_CONFIG(GetTimeText_Hour);
  // The short number form: a quoted argument is a decimal text, a bare one a number.
  CallRegistry::Add("ZK_Config.OnNumConversions", 2, [](const DriverArgs& args) -> nlohmann::json {
    int decimals = eng::DriverInt(args[1]);
    // A quoted amount is passed on as text and is not turned into a number on the way here; a bare
    // one is converted first.
    if (args[0].quoted) return NumberForms::ShortForm(args[0].text, decimals);
    return NumberForms::ShortForm(eng::DriverNumber(args[0]), decimals);
  });
  // Economy formulas.
  PS_CONFIG(GetGoldLottoPrice);
  PS_CONFIG(GetAddGoldNum);
  PS_CONFIG(GetLottoGold);
  PS_CONFIG(GetOpenGiftGold);
  PS_CONFIG(GetChanllgeGold);
  // Achievements.
  PS_CONFIG(SubMitAchive);
  PS_CONFIG(SubMitAchive_2);
  PS_CONFIG(IsDrawAchieve);
  // Day rollover.
  PS_CONFIG(FreshData);
  // Sound pause and vibration.
  PS_CONFIG(IsPauseSound_True);
  PS_CONFIG(IsPauseSound_False);
  PS_CONFIG(PlayShakeType);
  PS_CONFIG(PlayShake_Default);
  PS_CONFIG(PlayShake_Vibrate);
  PS_CONFIG(PlayShake_Selection);
  PS_CONFIG(PlayShake_Success);
  PS_CONFIG(PlayShake_Warning);
  PS_CONFIG(PlayShake_Failure);
  PS_CONFIG(PlayShake_LightImpact);
  PS_CONFIG(PlayShake_MediumImpact);
  PS_CONFIG(PlayShake_HeavyImpact);
  PS_CONFIG(OnPlayShake_Init);
  PS_CONFIG(PlayShake);
#undef PS_CONFIG
}

}  // namespace

// The prefixes keep the two sets apart: SetLang, GetToday, GetTodayTime and IsDrawAchieve are
// registered in both.
void RegisterConfigCalls() {
  RegisterUserData();
  RegisterConfig();
}
