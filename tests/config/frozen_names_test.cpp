// Names that scripts, tests and the configuration files rely on keep their spelling whatever the code
// calls the pieces behind them: the driver's call names (its "help" reply lists exactly these) and the
// field names of the configuration records (the files' keys, and the driver's record replies).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/config_calls.h"
#include "config/config_records.h"
#include "platform/driver/driver.h"

namespace {

// Collects the keys of the top level only; keys inside nested values are not looked at. As a set,
// the result does not depend on the order in which a record writes its fields.
std::set<std::string> Keys(const nlohmann::json& j) {
  std::set<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.insert(it.key());
  return out;
}

// A name added here is a new call; a name that disappears or changes breaks somebody's script.
TEST(FrozenNames, TheDriverKnowsEveryCallByItsFirstName) {
  // This test has no fixture, so it registers the calls itself and does not rely on another test
  // having run before.
  RegisterConfigCalls();
  // The spellings are pinned as they stand, among them Achive, SubMitAchive and GetChanllgeGold;
  // tidying one up here or in the registration alone makes the test fail. The prefix belongs to
  // the name: UserData.GetTodayTime answers a stored moment for a given key, while
  // ZK_Config.GetToday answers the date on the clock. Being a set, the list may be in any order.
  const std::set<std::string> pinned = {
      "UserData.AddAchiveProgress",
      "UserData.AddContinuousLoginDays",
      "UserData.AddEveryDay_AddGold",
      "UserData.AddEveryDay_LevelNum",
      "UserData.AddEveryDay_SubGold",
      "UserData.AddGold",
      "UserData.AddGoldLottoNum",
      "UserData.AddKey",
      "UserData.AddKeyLottoNum",
      "UserData.AddLottoSum",
      "UserData.AddShareSum",
      "UserData.AddWeapon",
      "UserData.AddWeaponUseTime",
      "UserData.CloseShake",
      "UserData.CloseSound",
      "UserData.GetAchiveIsDraw",
      "UserData.GetAchiveIsPrompt",
      "UserData.GetAchiveProgress",
      "UserData.GetAwardWeaponID",
      "UserData.GetAwardWeaponProgress",
      "UserData.GetContinuousLoginDays",
      "UserData.GetCurMapIDOdds",
      "UserData.GetDestroyBlockSum",
      "UserData.GetEveryDay_AddGold",
      "UserData.GetEveryDay_LevelNum",
      "UserData.GetEveryDay_LoginGameNum",
      "UserData.GetEveryDay_RewardAdvert",
      "UserData.GetEveryDay_SubGold",
      "UserData.GetFirstLoginGame",
      "UserData.GetGold",
      "UserData.GetGoldLottoNum",
      "UserData.GetGoldSum",
      "UserData.GetIsPrompt",
      "UserData.GetKey",
      "UserData.GetKeyLottoNum",
      "UserData.GetLang",
      "UserData.GetLoginGameDayNum",
      "UserData.GetLottoSum",
      "UserData.GetModeAddLevelStar",
      "UserData.GetNewbieGuideCurStep",
      "UserData.GetNewbieGuideRestoreStep",
      "UserData.GetPastModeAddLevel",
      "UserData.GetRateOdds",
      "UserData.GetRecentLevel",
      "UserData.GetRecentMap",
      "UserData.GetRecentMode",
      "UserData.GetRecentWeapon",
      "UserData.GetShareSum",
      "UserData.GetToday",
      "UserData.GetTodayTime",
      "UserData.GetToday_1",
      "UserData.GetWeapon",
      "UserData.GetWeaponUseTime",
      "UserData.IsCanRate",
      "UserData.IsCreateMap",
      "UserData.IsDrawAchive",
      "UserData.IsHasWeapon",
      "UserData.IsNewPayer",
      "UserData.IsOpenShake",
      "UserData.IsOpenSound",
      "UserData.IsPassDay",
      "UserData.IsPassDayTime",
      "UserData.IsPassDay_1",
      "UserData.IsPrompt",
      "UserData.IsPromptAchive",
      "UserData.IsRate",
      "UserData.IsRecentLevel",
      "UserData.IsRecentMap",
      "UserData.IsRecentMode",
      "UserData.IsRecentWeapon",
      "UserData.IsShare",
      "UserData.IsSign",
      "UserData.IsUnlockedMap",
      "UserData.NextNewbieGuideCurStep",
      "UserData.OpenShake",
      "UserData.OpenSound",
      "UserData.RefreshEveryDay_AddGold",
      "UserData.RefreshEveryDay_LevelNum",
      "UserData.RefreshEveryDay_SubGold",
      "UserData.RefreshRateOdds",
      "UserData.RefreshWeaponUseTime",
      "UserData.SetAchiveIsDraw",
      "UserData.SetAchiveIsPrompt",
      "UserData.SetAchiveProgress",
      "UserData.SetAwardWeaponID",
      "UserData.SetAwardWeaponProgress",
      "UserData.SetContinuousLoginDays",
      "UserData.SetCurMapIDOdds",
      "UserData.SetDestroyBlockSum",
      "UserData.SetEveryDay_AddGold",
      "UserData.SetEveryDay_LevelNum",
      "UserData.SetEveryDay_LoginGameNum",
      "UserData.SetEveryDay_RewardAdvert",
      "UserData.SetEveryDay_SubGold",
      "UserData.SetFirstLoginGame",
      "UserData.SetGold",
      "UserData.SetGoldLottoNum",
      "UserData.SetGoldSum",
      "UserData.SetIsNewPayer",
      "UserData.SetIsPrompt",
      "UserData.SetIsRate",
      "UserData.SetIsSign",
      "UserData.SetKey",
      "UserData.SetKeyLottoNum",
      "UserData.SetLang",
      "UserData.SetLoginGameDayNum",
      "UserData.SetLottoSum",
      "UserData.SetModeAddLevelStar",
      "UserData.SetNewbieGuideCurStep",
      "UserData.SetNewbieGuideRestoreStep",
      "UserData.SetPastModeAddLevel",
      "UserData.SetRateOdds",
      "UserData.SetRecentLevel",
      "UserData.SetRecentMap",
      "UserData.SetRecentMode",
      "UserData.SetRecentWeapon",
      "UserData.SetShareSum",
      "UserData.SetToday",
      "UserData.SetTodayTime",
      "UserData.SetToday_1",
      "UserData.SetUnlockedMap",
      "UserData.SetWeapon",
      "UserData.SetWeaponUseTime",
      "UserData.SubGold",
      "UserData.SubKey",
      "UserData.SubWeaponUseTime",
      "ZK_Config.FreshData",
      "ZK_Config.GetAddGoldNum",
      "ZK_Config.GetChanllgeGold",
      "ZK_Config.GetGoldLottoPrice",
      "ZK_Config.GetHasWeaponSum",
      "ZK_Config.GetLevelData",
      "ZK_Config.GetLottoGold",
      "ZK_Config.GetMapData",
      "ZK_Config.GetNewbieGuideData",
      "ZK_Config.GetOpenGiftGold",
      "ZK_Config.GetRecentMapID",
      "ZK_Config.GetTimeDifference_Days",
      "ZK_Config.GetTimeDifference_Seconds",
      "ZK_Config.GetTimeText_Hour",
      "ZK_Config.GetTimeText_Minute",
      "ZK_Config.GetTimeText_Second",
      "ZK_Config.GetToday",
      "ZK_Config.GetTodayTime",
      "ZK_Config.GetTxt",
      "ZK_Config.GetWeaponData",
      "ZK_Config.IsDrawAchieve",
      "ZK_Config.IsHasAllWeapon",
      "ZK_Config.IsLoadedDone",
      "ZK_Config.IsPauseSound_False",
      "ZK_Config.IsPauseSound_True",
      "ZK_Config.LoadLang",
      "ZK_Config.OnNumConversions",
      "ZK_Config.OnPlayShake_Init",
      "ZK_Config.PlayShake",
      "ZK_Config.PlayShakeType",
      "ZK_Config.PlayShake_Default",
      "ZK_Config.PlayShake_Failure",
      "ZK_Config.PlayShake_HeavyImpact",
      "ZK_Config.PlayShake_LightImpact",
      "ZK_Config.PlayShake_MediumImpact",
      "ZK_Config.PlayShake_Selection",
      "ZK_Config.PlayShake_Success",
      "ZK_Config.PlayShake_Vibrate",
      "ZK_Config.PlayShake_Warning",
      "ZK_Config.SetLang",
      "ZK_Config.SubMitAchive",
      "ZK_Config.SubMitAchive_2",
  };
  // Everything the registry holds at this moment is compared, so a name registered from elsewhere
  // in the same process would have to be pinned as well.
  std::vector<std::string> listed = eng::CallRegistry::Names();
  std::set<std::string> known(listed.begin(), listed.end());
  // The comparison runs both ways, each with its own message. Renaming a call from UserData.GetKey
  // to UserData.GetKeys, for example, fails twice: the old name is gone and the new one is not
  // pinned. EXPECT carries on after a failure, so one run lists all the differences.
  for (const std::string& n : pinned) EXPECT_TRUE(known.count(n)) << "the call " << n << " is gone";
  for (const std::string& n : known) EXPECT_TRUE(pinned.count(n)) << "the call " << n << " is not pinned here";
}

// One record type: its name for the failure message, the JSON that a default record writes, and
// the exact field names expected in it.
struct RecordCase {
  const char* record;
  nlohmann::json written;
  std::set<std::string> fields;
};

// The records are written with their default values, so ToJson must write each field even when it
// is empty or zero; leaving out defaults would fail here. Only the names are compared, not the
// values.
TEST(FrozenNames, RecordsReadAndWriteTheFilesFieldNames) {
  const RecordCase cases[] = {
      {"LevelData",
       LevelData{}.ToJson(),
       {"mode", "level", "minAwardProgress", "maxAwardProgress", "passAwardType", "passAwardNum", "fallGoldNum",
        "fallGoldValue", "awardKeyOdds", "explain"}},
      {"WeaponData",
       WeaponData{}.ToJson(),
       {"id",
        "name",
        "getType",
        "weaponType",
        "useType",
        "odd",
        "initNum",
        "maxNum",
        "useTime",
        "shapeStyle",
        "maxBulletNum",
        "minAttack",
        "maxAttack",
        "bulletSpeed",
        "bulletNum",
        "eachBulletNum",
        "deflectionType",
        "deflection",
        "launchInterval",
        "refreshInterval",
        "sprite",
        "prefab",
        "bulletUrl",
        "launchPos",
        "launchButtleSound",
        "launchVolume",
        "refreshButtleSound",
        "refreshVolume",
        "explain"}},
      {"MapData", MapData{}.ToJson(), {"id", "mapType", "rowSum", "colSum", "sprite", "bgType"}},
      {"AchieveData",
       AchieveData{}.ToJson(),
       {"id", "name", "info", "type", "daily", "game", "target", "reward", "rewardnum", "tagSprite", "explain"}},
      {"NewbieGuideData",
       NewbieGuideData{}.ToJson(),
       {"step", "guideType", "restoreStep", "uiIds", "targetType", "targetNames", "targetOffset", "targetScale",
        "infoText", "infoPos", "animType", "animAngle"}},
  };
  // Both sets must be equal, so a new field in a record fails until it is listed above, just as a
  // renamed or dropped one does.
  for (const RecordCase& c : cases) EXPECT_EQ(Keys(c.written), c.fields) << c.record;
}

// The weapon file spells two fields its own way; the members that hold them read and write that
// spelling.
TEST(FrozenNames, TheWeaponSoundsComeFromTheFilesSpelling) {
  // Just three of the many weapon fields are given, so this also relies on FromJson accepting a
  // record in which the others are absent. The two sounds differ on purpose: if launch and refresh
  // were swapped, the set of field names would still match, but the values checked below would
  // not.
  const nlohmann::json file = {
      {"id", 7}, {"launchButtleSound", "SFX/launch_cannon"}, {"refreshButtleSound", "SFX/refill_heavy"}};
  WeaponData w;
  w.FromJson(eng::JsonIn(file, "/weapons/0"));
  EXPECT_EQ(w.id, 7);
  // The member says Bullet where the file's key says Buttle. Renaming the member is free, but the
  // key has to stay, or the sounds in existing weapon files would no longer be found.
  EXPECT_EQ(w.launchBulletSound, "SFX/launch_cannon");
  EXPECT_EQ(w.refreshBulletSound, "SFX/refill_heavy");
  const nlohmann::json back = w.ToJson();
  // at() throws when the key is absent, so a changed spelling ends in a clear test failure,
  // whereas operator[] on a const JSON object must not be used with a key that is not there.
  EXPECT_EQ(back.at("launchButtleSound"), "SFX/launch_cannon");
  EXPECT_EQ(back.at("refreshButtleSound"), "SFX/refill_heavy");
}

}  // namespace
