// The language a player can choose: the settings panel's row names each language in itself and
// switches every shown text at once; on a first start the system's language, when the game has it,
// is offered once over the home view.
#include <gtest/gtest.h>

#include "screens/wallet_bar.h"
#include "tests/screens/screen_fixture.h"
#include "ui/game_settings.h"
#include "ui/ui_helpers.h"

namespace stest {
namespace {

// The locale list is static so that the captureless lambda given to GameSettings can read it. It
// is read each time the source is called, so a test may change it after BeforeBoot has run. It
// also outlives a single test, which is why the tests that reach the home view set it first.
class LanguageTest : public GameSceneTest {
 protected:
  static inline std::vector<std::pair<std::string, std::string>> locales;
  void BeforeBoot() override {
    GameSettings::localeSource = [] { return locales; };
  }
  static constexpr const char* kOffer = "Canvas/UI_Gold/m_LangOffer_Obj";
};

TEST_F(LanguageTest, LocalesMapToTheGamesLanguages) {
  struct Case {
    const char* language;
    const char* country;
    int lang;
  };
  // A script tag or a region can pick between the two Chinese entries: zh with CN gives 1, while
  // zh with TW and zh-Hant both give 2. The language part may carry its region after an
  // underscore, as pt_PT does, and -1 means that the game has no such language.
  const Case cases[] = {{"en", "US", 0},    {"zh", "CN", 1}, {"zh", "", 1},    {"zh", "TW", 2},
                        {"zh-Hant", "", 2}, {"es", "MX", 3}, {"pt", "BR", 4},  {"pt_PT", "", 4},
                        {"ru", "", 5},      {"ja", "JP", 6}, {"de", "DE", -1}, {"", "", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(GameSettings::LanguageOfLocale(c.language, c.country), c.lang) << c.language << "_" << c.country;
}

TEST_F(LanguageTest, TheSettingsRowSwitchesTheLanguageAndEveryShownTextAtOnce) {
  // With no system language there is nothing to offer, so no card lies over the home view when the
  // settings button is tapped.
  locales = {};
  ToHome();
  Tap("Canvas/UI_Gold/Bar/m_Setting_Btn");
  Run(0.6);  // the card has zoomed in
  ASSERT_TRUE(Shown("Canvas/UI_Gold/m_Setting_UI_Obj"));
  const std::string name = "Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_Language_Btn/Name";
  EXPECT_EQ(ui::GetText(Find(name)), "English");
  Tap("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_Language_Btn");
  EXPECT_EQ(UserData::GetLang(), 1);
  EXPECT_EQ(ui::GetText(Find(name)), WalletBar::NativeLanguageName(1));
  // The rows' captions and the switch's state follow at once, without a restart.
  for (const char* key : {"txt_setting_music", "txt_setting_effects", "txt_setting_screenshake", "txt_main_start"}) {
    // The captions hang under two parents: the first three keys on the settings card,
    // txt_main_start under the start button. The first path that finds an object wins.
    GameObject* o = nullptr;
    for (const char* under : {"Canvas/UI_Gold/m_Setting_UI_Obj/Card/", "Canvas/UI_Main/m_StartGame_Btn_Obj/"})
      if (!o) o = Find(std::string(under) + key);
    ASSERT_NE(o, nullptr) << key;
    EXPECT_EQ(ui::GetText(o), Texts::GetTxt(key)) << key;
    EXPECT_NE(ui::GetText(o), "") << key;
  }
  EXPECT_EQ(ui::GetText(Find("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_ScreenShake_Btn/State")),
            Texts::GetTxt("txt_setting_on"));
  // Round the seven and back to English.
  for (int i = 0; i < Texts::kLangCount - 1; ++i) Tap("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_Language_Btn");
  // The first tap above already moved from 0 to 1, so one tap fewer than the number of languages
  // closes the circle: 1, 2, 3, 4, 5, 6, 0.
  EXPECT_EQ(UserData::GetLang(), 0);
  EXPECT_EQ(ui::GetText(Find("Canvas/UI_Gold/m_Setting_UI_Obj/Card/txt_setting_music")), "Music");
}

TEST_F(LanguageTest, TheLevelLabelFollowsTheLanguageDuringALevel) {
  locales = {};
  StartPlay();
  const std::string label = "Canvas/UI_Main/m_Play_UI_Obj/m_Progress_Tra_Obj/Level";
  EXPECT_EQ(ui::GetText(Find(label)), "LEVEL 1");
  WalletBar::ChangeLanguage(5);
  // This label is put together from a translated word and the level number, so a switch has to
  // rebuild the whole string and keep the 1.
  EXPECT_EQ(ui::GetText(Find(label)), Texts::GetTxt("txt_main_level") + " 1");
  // Without this, the check above would also pass if the lookup still gave the English word.
  EXPECT_NE(Texts::GetTxt("txt_main_level"), "LEVEL");
}

TEST_F(LanguageTest, TheSystemsLanguageIsOfferedOnceOnAFirstStart) {
  struct Case {
    const char* name;
    // The order matters: the first locale that maps to a game language is the one offered, so de
    // then ru ends at 5.
    std::vector<std::pair<std::string, std::string>> system;
    bool take;
    bool offered;
    int lang;  // after the choice
  };
  const std::vector<Case> cases = {
      {"Spanish system, taken", {{"es", "ES"}}, true, true, 3},
      {"Spanish system, declined", {{"es", "ES"}}, false, true, 0},
      {"German then Russian: the first the game has", {{"de", "DE"}, {"ru", "RU"}}, true, true, 5},
      {"English system: nothing to offer", {{"en", "GB"}}, true, false, 0},
      {"no language the game has", {{"de", "DE"}}, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    locales = c.system;
    // Each row needs a first start of its own, so the fixture is taken down and set up again by
    // hand after the locales are in place. The framework's own SetUp and TearDown around the body
    // keep the pairs balanced.
    TearDown();
    SetUp();
    ToHome();
    Run(0.5);
    EXPECT_EQ(UserData::GetLang(), 0) << "the default stands until the player chooses";
    // Fatal on a mismatch, because the steps below tap or close a card that must be there.
    ASSERT_EQ(Shown(kOffer), c.offered);
    if (c.offered) {
      if (c.take)
        Tap("Canvas/UI_Gold/m_LangOffer_Obj/Card/m_LangOfferYes_Btn");
      else
        EXPECT_TRUE(Back()) << "the back key keeps the game's language";
      EXPECT_FALSE(Shown(kOffer));
    }
    EXPECT_EQ(UserData::GetLang(), c.lang);
    // Once: coming home again offers nothing.
    UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None);
    Back();
    Run(0.5);
    // The offer lies under UI_Gold, so opening that screen again gives it a fresh chance to
    // appear.
    UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
    EXPECT_FALSE(Shown(kOffer));
  }
}

}  // namespace
}  // namespace stest
