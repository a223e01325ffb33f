#include "config/config_calls.h"
#include "config/achievements.h"
#include "config/config_tables.h"
#include "config/daily_rollover.h"
#include "config/economy.h"
#include "config/game_config.h"
#include "config/game_sound.h"
#include "config/number_forms.h"
#include "config/texts.h"
#include "config/time_texts.h"
#include "config/vibration.h"

#include "platform/driver/driver.h"
#include "progress/user_data.h"

namespace {

using eng::CallRegistry;
using eng::DriverArgs;

// A lookup that answers with the record's fields, or null when there is none.
template <class T, class... A>
void AddRecordLookup(const std::string& name, const T* (*f)(A...)) {
  CallRegistry::Add(name, static_cast<int>(sizeof...(A)), [f](const DriverArgs& args) -> nlohmann::json {
    const T* r = nullptr;
    if constexpr (sizeof...(A) == 1)
      r = f(eng::DriverInt(args[0]));
    else
      r = f(eng::DriverInt(args[0]), eng::DriverInt(args[1]));
    return r ? r->ToJson() : nlohmann::json(nullptr);
  });
}

void RegisterUserData() {
// Each call keeps the name it was first registered under (scripts and tests rely on it), written out
// beside the operation it now calls.
#define PS_USERDATA(name, op) CallRegistry::Add("UserData." name, &UserData::op)
  // Wallet.
  PS_USERDATA("GetGold", GetGold);
  PS_USERDATA("SetGold", SetGold);
  PS_USERDATA("AddGold", AddGold);
  PS_USERDATA("SubGold", SubGold);
  PS_USERDATA("SetGoldSum", AddToGoldSum);
  PS_USERDATA("GetGoldSum", GetGoldSum);
  PS_USERDATA("GetKey", GetKey);
  PS_USERDATA("SetKey", SetKey);
  PS_USERDATA("AddKey", AddKey);
  PS_USERDATA("SubKey", SubKey);
  // Play position and records.
  PS_USERDATA("GetRecentMode", GetRecentMode);
  PS_USERDATA("SetRecentMode", SetRecentMode);
  PS_USERDATA("IsRecentMode", IsRecentMode);
  PS_USERDATA("GetRecentLevel", GetRecentLevel);
  PS_USERDATA("SetRecentLevel", SetRecentLevel);
  PS_USERDATA("IsRecentLevel", IsRecentLevel);
  PS_USERDATA("GetRecentMap", GetRecentMap);
  PS_USERDATA("SetRecentMap", SetRecentMap);
  PS_USERDATA("IsRecentMap", IsRecentMap);
  PS_USERDATA("SetCurMapIDOdds", SetCurMapIDOdds);
  PS_USERDATA("GetCurMapIDOdds", TickMapCooldown);
  PS_USERDATA("IsCreateMap", TickIsMapCoolingDown);
  PS_USERDATA("SetUnlockedMap", SetUnlockedMap);
  PS_USERDATA("IsUnlockedMap", IsUnlockedMap);
  PS_USERDATA("SetModeAddLevelStar", SetModeAddLevelStar);
  PS_USERDATA("GetModeAddLevelStar", GetModeAddLevelStar);
  PS_USERDATA("SetPastModeAddLevel", SetPastModeAddLevel);
  PS_USERDATA("GetPastModeAddLevel", GetPastModeAddLevel);
  PS_USERDATA("SetDestroyBlockSum", AddToDestroyBlockSum);
  PS_USERDATA("GetDestroyBlockSum", GetDestroyBlockSum);
  // Weapons.
  PS_USERDATA("GetRecentWeapon", GetRecentWeapon);
  PS_USERDATA("SetRecentWeapon", SetRecentWeapon);
  PS_USERDATA("IsRecentWeapon", IsRecentWeapon);
  PS_USERDATA("SetWeapon", SetWeapon);
  PS_USERDATA("GetWeapon", GetWeapon);
  PS_USERDATA("AddWeapon", AddWeapon);
  PS_USERDATA("IsHasWeapon", IsHasWeapon);
  PS_USERDATA("SetWeaponUseTime", SetWeaponUseTime);
  PS_USERDATA("GetWeaponUseTime", GetWeaponUseTime);
  PS_USERDATA("AddWeaponUseTime", AddWeaponUseTime);
  PS_USERDATA("SubWeaponUseTime", SubWeaponUseTime);
  PS_USERDATA("RefreshWeaponUseTime", RefreshWeaponUseTime);
  PS_USERDATA("SetAwardWeaponProgress", SetAwardWeaponProgress);
  PS_USERDATA("GetAwardWeaponProgress", GetAwardWeaponProgress);
  PS_USERDATA("SetAwardWeaponID", SetAwardWeaponID);
  PS_USERDATA("GetAwardWeaponID", GetAwardWeaponID);
  PS_USERDATA("SetGoldLottoNum", SetGoldLottoNum);
  PS_USERDATA("GetGoldLottoNum", GetGoldLottoNum);
  PS_USERDATA("AddGoldLottoNum", AddGoldLottoNum);
  PS_USERDATA("SetKeyLottoNum", SetKeyLottoNum);
  PS_USERDATA("GetKeyLottoNum", GetKeyLottoNum);
  PS_USERDATA("AddKeyLottoNum", AddKeyLottoNum);
  PS_USERDATA("SetLottoSum", SetLottoSum);
  PS_USERDATA("GetLottoSum", GetLottoSum);
  PS_USERDATA("AddLottoSum", AddLottoSum);
  // Achievements.
  PS_USERDATA("SetAchiveProgress", SetAchieveProgress);
  PS_USERDATA("GetAchiveProgress", GetAchieveProgress);
  PS_USERDATA("AddAchiveProgress", AddAchieveProgress);
  PS_USERDATA("SetAchiveIsDraw", SetAchieveIsDraw);
  PS_USERDATA("GetAchiveIsDraw", GetAchieveIsDraw);
  PS_USERDATA("IsDrawAchive", IsDrawAchieve);
  PS_USERDATA("SetAchiveIsPrompt", SetAchieveIsPrompt);
  PS_USERDATA("GetAchiveIsPrompt", GetAchieveIsPrompt);
  PS_USERDATA("IsPromptAchive", IsPromptAchieve);
  // Settings and one-time prompts.
  PS_USERDATA("SetLang", SetLang);
  PS_USERDATA("GetLang", GetLang);
  PS_USERDATA("OpenSound", OpenSound);
  PS_USERDATA("CloseSound", CloseSound);
  PS_USERDATA("IsOpenSound", IsOpenSound);
  PS_USERDATA("OpenShake", OpenShake);
  PS_USERDATA("CloseShake", CloseShake);
  PS_USERDATA("IsOpenShake", IsOpenShake);
  PS_USERDATA("SetIsPrompt", SetIsPrompt);
  PS_USERDATA("GetIsPrompt", GetIsPrompt);
  PS_USERDATA("IsPrompt", IsPrompt);
  PS_USERDATA("SetIsRate", SetIsRate);
  PS_USERDATA("IsRate", IsRatedElseCountDown);
  PS_USERDATA("SetRateOdds", SetRateOdds);
  PS_USERDATA("GetRateOdds", GetRateOdds);
  PS_USERDATA("RefreshRateOdds", RefreshRateOdds);
  PS_USERDATA("IsCanRate", TickRateCountdown);
  // Player lifecycle.
  PS_USERDATA("SetFirstLoginGame", SetFirstLoginGame);
  PS_USERDATA("GetFirstLoginGame", GetFirstLoginGame);
  PS_USERDATA("SetIsNewPayer", SetIsNewPayer);
  PS_USERDATA("IsNewPayer", IsNewPayer);
  PS_USERDATA("SetIsSign", SetIsSign);
  PS_USERDATA("IsSign", IsSign);
  PS_USERDATA("SetContinuousLoginDays", SetContinuousLoginDays);
  PS_USERDATA("GetContinuousLoginDays", GetContinuousLoginDays);
  PS_USERDATA("AddContinuousLoginDays", AddContinuousLoginDays);
  PS_USERDATA("SetShareSum", SetShareSum);
  PS_USERDATA("GetShareSum", GetShareSum);
  PS_USERDATA("AddShareSum", AddShareSum);
  PS_USERDATA("IsShare", IsShare);
  PS_USERDATA("SetNewbieGuideCurStep", SetNewbieGuideCurStep);
  PS_USERDATA("GetNewbieGuideCurStep", GetNewbieGuideCurStep);
  PS_USERDATA("NextNewbieGuideCurStep", NextNewbieGuideCurStep);
  PS_USERDATA("SetNewbieGuideRestoreStep", SetNewbieGuideRestoreStep);
  PS_USERDATA("GetNewbieGuideRestoreStep", GetNewbieGuideRestoreStep);
  // Day and time stamps.
  PS_USERDATA("SetToday", SetToday);
  PS_USERDATA("GetToday", GetToday);
  PS_USERDATA("IsPassDay", IsPassDay);
  PS_USERDATA("SetToday_1", SetNamedDay);
  PS_USERDATA("GetToday_1", GetNamedDay);
  PS_USERDATA("IsPassDay_1", IsPassNamedDay);
  PS_USERDATA("SetTodayTime", SetTodayTime);
  PS_USERDATA("GetTodayTime", GetTodayTime);
  PS_USERDATA("IsPassDayTime", IsPassDayTime);
  // Daily counters.
  PS_USERDATA("SetEveryDay_LevelNum", SetEveryDay_LevelNum);
  PS_USERDATA("GetEveryDay_LevelNum", GetEveryDay_LevelNum);
  PS_USERDATA("AddEveryDay_LevelNum", AddEveryDay_LevelNum);
  PS_USERDATA("RefreshEveryDay_LevelNum", RefreshEveryDay_LevelNum);
  PS_USERDATA("SetEveryDay_AddGold", SetEveryDay_AddGold);
  PS_USERDATA("GetEveryDay_AddGold", GetEveryDay_AddGold);
  PS_USERDATA("AddEveryDay_AddGold", AddEveryDay_AddGold);
  PS_USERDATA("RefreshEveryDay_AddGold", RefreshEveryDay_AddGold);
  PS_USERDATA("SetEveryDay_SubGold", SetEveryDay_SubGold);
  PS_USERDATA("GetEveryDay_SubGold", GetEveryDay_SubGold);
  PS_USERDATA("AddEveryDay_SubGold", AddEveryDay_SubGold);
  PS_USERDATA("RefreshEveryDay_SubGold", RefreshEveryDay_SubGold);
  PS_USERDATA("SetEveryDay_LoginGameNum", SetEveryDay_LoginGameNum);
  PS_USERDATA("GetEveryDay_LoginGameNum", GetEveryDay_LoginGameNum);
  PS_USERDATA("SetEveryDay_RewardAdvert", SetEveryDay_RewardAdvert);
  PS_USERDATA("GetEveryDay_RewardAdvert", GetEveryDay_RewardAdvert);
  PS_USERDATA("SetLoginGameDayNum", SetLoginGameDayNum);
  PS_USERDATA("GetLoginGameDayNum", GetLoginGameDayNum);
#undef PS_USERDATA
}

void RegisterConfig() {
#define PS_CONFIG(name, fn) CallRegistry::Add("ZK_Config." name, &fn)
  // Loading and lookups.
  PS_CONFIG("IsLoadedDone", GameConfig::IsLoadedDone);
  AddRecordLookup("ZK_Config.GetLevelData", &ConfigTables::GetLevelData);
  AddRecordLookup("ZK_Config.GetWeaponData", &ConfigTables::GetWeaponData);
  AddRecordLookup("ZK_Config.GetMapData", &ConfigTables::GetMapData);
  AddRecordLookup("ZK_Config.GetNewbieGuideData", &ConfigTables::GetNewbieGuideData);
  PS_CONFIG("GetRecentMapID", ConfigTables::GetRecentMapID);
  PS_CONFIG("IsHasAllWeapon", ConfigTables::IsHasAllWeapon);
  PS_CONFIG("GetHasWeaponSum", ConfigTables::GetHasWeaponSum);
  // Texts.
  CallRegistry::Add("ZK_Config.SetLang", static_cast<void (*)(int)>(&Texts::SetLang));
  PS_CONFIG("LoadLang", Texts::LoadLang);
  PS_CONFIG("GetTxt", Texts::GetTxt);
  // Dates and time texts.
  PS_CONFIG("GetToday", TimeTexts::GetToday);
  PS_CONFIG("GetTodayTime", TimeTexts::GetTodayTime);
  PS_CONFIG("GetTimeDifference_Days", TimeTexts::GetTimeDifference_Days);
  PS_CONFIG("GetTimeDifference_Seconds", TimeTexts::GetTimeDifference_Seconds);
  PS_CONFIG("GetTimeText_Second", TimeTexts::GetTimeText_Second);
  PS_CONFIG("GetTimeText_Minute", TimeTexts::GetTimeText_Minute);
  PS_CONFIG("GetTimeText_Hour", TimeTexts::GetTimeText_Hour);
  // The short number form: a quoted argument is a decimal text, a bare one a number.
  CallRegistry::Add("ZK_Config.OnNumConversions", 2, [](const DriverArgs& args) -> nlohmann::json {
    int decimals = eng::DriverInt(args[1]);
    if (args[0].quoted) return NumberForms::ShortForm(args[0].text, decimals);
    return NumberForms::ShortForm(eng::DriverNumber(args[0]), decimals);
  });
  // Economy formulas.
  PS_CONFIG("GetGoldLottoPrice", Economy::GetGoldLottoPrice);
  PS_CONFIG("GetAddGoldNum", Economy::GetAddGoldNum);
  PS_CONFIG("GetLottoGold", Economy::GetLottoGold);
  PS_CONFIG("GetOpenGiftGold", Economy::GetOpenGiftGold);
  PS_CONFIG("GetChanllgeGold", Economy::GetChallengeGold);
  // Achievements.
  PS_CONFIG("SubMitAchive", Achievements::AddProgress);
  PS_CONFIG("SubMitAchive_2", Achievements::SetProgress);
  PS_CONFIG("IsDrawAchieve", Achievements::AnyRewardToClaim);
  // Day rollover.
  PS_CONFIG("FreshData", DailyRollover::Run);
  // Sound pause and vibration.
  PS_CONFIG("IsPauseSound_True", GameSound::PauseForAdvert);
  PS_CONFIG("IsPauseSound_False", GameSound::ResumeAfterAdvert);
  PS_CONFIG("PlayShakeType", Vibration::PlayShakeType);
  PS_CONFIG("PlayShake_Default", Vibration::PlayShake_Default);
  PS_CONFIG("PlayShake_Vibrate", Vibration::PlayShake_Vibrate);
  PS_CONFIG("PlayShake_Selection", Vibration::PlayShake_Selection);
  PS_CONFIG("PlayShake_Success", Vibration::PlayShake_Success);
  PS_CONFIG("PlayShake_Warning", Vibration::PlayShake_Warning);
  PS_CONFIG("PlayShake_Failure", Vibration::PlayShake_Failure);
  PS_CONFIG("PlayShake_LightImpact", Vibration::PlayShake_LightImpact);
  PS_CONFIG("PlayShake_MediumImpact", Vibration::PlayShake_MediumImpact);
  PS_CONFIG("PlayShake_HeavyImpact", Vibration::PlayShake_HeavyImpact);
  PS_CONFIG("OnPlayShake_Init", Vibration::StartBurst);
  PS_CONFIG("PlayShake", Vibration::BurstPulse);
#undef PS_CONFIG
}

}  // namespace

void RegisterConfigCalls() {
  RegisterUserData();
  RegisterConfig();
}
