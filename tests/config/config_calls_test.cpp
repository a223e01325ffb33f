// The driver's "call" verb reaches the progress store and the configuration service by name.
#include <gtest/gtest.h>

#include "config/config_calls.h"
#include "platform/driver/driver.h"
#include "tests/config/config_test_util.h"

namespace {

using eng::CallRegistry;
using eng::DriverArgs;
using nlohmann::json;

DriverArgs Args(std::initializer_list<eng::DriverToken> tokens) { return DriverArgs(tokens); }
// The flag marks the token as quoted or not. The cases below pass numbers both ways: 1050 bare and
// 2500000 quoted reach the same number form call.
eng::DriverToken Bare(const char* t) { return {t, false}; }
eng::DriverToken Quoted(const char* t) { return {t, true}; }

// Adds the named calls to a state whose tables are already read from the small fixture files.
// SetUp runs for each test, so registering has to bear being repeated within one process.
class ConfigCalls : public cfgtest::TablesState {
 protected:
  void SetUp() override {
    TablesState::SetUp();
    RegisterConfigCalls();
  }
};

// The cases run in order on one store, so moving a line changes later results. Gold starts at
// 1000, becomes 1250, and the refused SubGold of 5000 answers false. Keys go from 1 to 3 although
// 5 are added, which shows the cap. The later achievement progress of 3 comes from the
// SubMitAchive call before it.
TEST_F(ConfigCalls, CallsReachTheOperations) {
  struct Case {
    const char* name;
    DriverArgs args;
    json result;
  };
  // The expected JSON pins the type as well as the value: gold amounts are texts, keys are
  // numbers, and a call without a result answers null, as does a weapon id that the file does not
  // hold.
  const std::vector<Case> cases = {
      {"UserData.GetGold", {}, "1000"},
      {"UserData.AddGold", Args({Quoted("250")}), nullptr},
      {"UserData.GetGold", {}, "1250"},
      {"UserData.SubGold", Args({Bare("5000")}), false},
      {"UserData.AddKey", Args({Bare("5")}), nullptr},
      {"UserData.GetKey", {}, 3},
      {"UserData.SetUnlockedMap", Args({Bare("12"), Bare("1"), Bare("0")}), nullptr},
      {"UserData.IsUnlockedMap", Args({Bare("12"), Bare("0")}), true},
      {"UserData.AddEveryDay_AddGold", Args({Quoted("100"), Quoted("Game")}), nullptr},
      {"UserData.GetEveryDay_AddGold", {}, "100"},
      {"UserData.GetTodayTime", Args({Quoted("ContinuousLogin")}), "2011-11-11-00:00:00"},
      {"ZK_Config.OnNumConversions", Args({Bare("1050"), Bare("2")}), "1.05K"},
      {"ZK_Config.OnNumConversions", Args({Quoted("2500000"), Bare("2")}), "2.5M"},
      {"ZK_Config.GetTimeText_Hour", Args({Bare("3725")}), "01:02:05"},
      {"ZK_Config.GetToday", {}, "2024-03-10"},
      {"ZK_Config.GetGoldLottoPrice", {}, "5000"},
      {"ZK_Config.GetHasWeaponSum", {}, 1},
      {"ZK_Config.IsHasAllWeapon", Args({Bare("1")}), false},
      {"ZK_Config.SubMitAchive", Args({Quoted("level"), Bare("3")}), nullptr},
      {"UserData.GetAchiveProgress", Args({Bare("1")}), 3},
      {"ZK_Config.GetMapData", Args({Bare("4")}),
       json({{"id", 4}, {"mapType", 1}, {"rowSum", 2}, {"colSum", 2}, {"sprite", "Maps/pic"}, {"bgType", 1}})},
      {"ZK_Config.GetWeaponData", Args({Bare("99")}), nullptr},
      {"ZK_Config.PlayShakeType", Args({Bare("3")}), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(CallRegistry::Call(c.name, c.args), c.result) << c.name;
  // Only one field of the record is compared. Mode 1, level 3 has the fallGoldValue "5" in the
  // fixture's Levels.json.
  EXPECT_EQ(CallRegistry::Call("ZK_Config.GetLevelData", Args({Bare("1"), Bare("3")}))["fallGoldValue"], "5");
  // Type 3 is Success. The whole history is compared, so this also shows that no other call in the
  // list vibrated.
  EXPECT_EQ(Played(), (std::vector<ShakeKind>{ShakeKind::Success}));
}

// A bad or absent number throws before the store changes, so the key count is still the starting
// 1. AddGold takes its amount as text, so "plenty" gets as far as the store, which leaves the gold
// alone, and the reply is the usual null.
TEST_F(ConfigCalls, BadArgumentsAreRefusedWithAReason) {
  EXPECT_THROW(CallRegistry::Call("UserData.AddKey", Args({Bare("many")})), eng::DriverError);
  EXPECT_THROW(CallRegistry::Call("UserData.AddKey", {}), eng::DriverError);
  EXPECT_THROW(CallRegistry::Call("ZK_Config.OnNumConversions", Args({Bare("lots"), Bare("2")})), eng::DriverError);
  EXPECT_EQ(UserData::GetKey(), 1);
  EXPECT_EQ(CallRegistry::Call("UserData.AddGold", Args({Quoted("plenty")})), nullptr);
  EXPECT_EQ(UserData::GetGold(), "1000") << "refused, nothing lost";
}

// Only the presence of each name is asked for; none of these calls is made, so no arguments are
// needed.
TEST_F(ConfigCalls, EveryStoreOperationIsRegistered) {
  // A sample across the groups, spelled as in the code.
  for (const char* name : {"UserData.SetGoldSum",
                           "UserData.IsCreateMap",
                           "UserData.SetModeAddLevelStar",
                           "UserData.RefreshWeaponUseTime",
                           "UserData.AddLottoSum",
                           "UserData.IsPromptAchive",
                           "UserData.IsCanRate",
                           "UserData.AddContinuousLoginDays",
                           "UserData.NextNewbieGuideCurStep",
                           "UserData.IsPassDay_1",
                           "UserData.IsPassDayTime",
                           "UserData.RefreshEveryDay_SubGold",
                           "UserData.GetLoginGameDayNum",
                           "ZK_Config.SetLang",
                           "ZK_Config.GetTxt",
                           "ZK_Config.GetTimeDifference_Days",
                           "ZK_Config.SubMitAchive_2",
                           "ZK_Config.IsDrawAchieve",
                           "ZK_Config.FreshData",
                           "ZK_Config.IsPauseSound_True",
                           "ZK_Config.OnPlayShake_Init",
                           "ZK_Config.GetNewbieGuideData",
                           "ZK_Config.GetRecentMapID",
                           "ZK_Config.IsLoadedDone"})
    EXPECT_TRUE(CallRegistry::Has(name)) << name;
}

}  // namespace
