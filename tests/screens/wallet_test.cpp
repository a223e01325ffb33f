// The wallet bar: its layout by the current screen, the key icons, adding and spending gold with the
// daily tallies and the refusal, and the settings panel with its switches, volumes and shake switch.
#include <gtest/gtest.h>

#include "config/decimal_text.h"
#include "platform/audio/audio.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/dialogs.h"
#include "screens/wallet_bar.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"

namespace stest {
namespace {

// Checks the wallet bar inside the full game scene by changing stored user data, calling the bar
// or pressing its buttons, then reading its objects, texts and sprites. The bar is reached through
// WalletBar::instance, which the tests use after ToHome has brought up the home view. Its layout
// follows the manager's current screen, so a test that needs another layout sets that identifier
// and calls Init. Gold amounts are decimal strings, not numbers. Volumes are stored as whole
// percentages, while sliders and audio sources work from 0 to 1.
class WalletTest : public GameSceneTest {
 protected:
  WalletBar* Bar() const { return WalletBar::instance; }
  bool Gold() const { return Bar()->m_Gold_Obj->activeSelf(); }
  bool Keys() const { return Bar()->m_Key_Obj->activeSelf(); }
  bool Settings() const { return Bar()->m_Setting_Btn->activeSelf(); }
  // Reads the first three children in order, so the child order under m_Key_List is the order in
  // which icons fill up: two keys give true, true, false.
  std::vector<bool> KeyIcons() const {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(Bar()->m_Key_List->GetChild(i)->activeSelf());
    return out;
  }
};

TEST_F(WalletTest, TheBarIsLaidOutForTheCurrentScreen) {
  ToHome();
  ASSERT_NE(Bar(), nullptr);
  struct Case {
    ScreenId current;
    bool gold, keys, settings;
  };
  for (const Case& c : {Case{ScreenId::UI_Main, false, true, true}, Case{ScreenId::UI_OpenGift, true, false, false},
                        Case{ScreenId::UI_Arsenal, true, false, false}, Case{ScreenId::UI_Result, true, true, false},
                        Case{ScreenId::UI_Handbook, true, true, false}}) {
    // No screen is opened here; Init picks the layout from the recorded identifier. UI_Main, for
    // example, hides the gold and shows the keys and the gear.
    UIManager::SetCurUIID(c.current);
    // Opens the panel on purpose, so that the isSetting check below proves Init closed it rather
    // than that it had never been open.
    Bar()->OnShow_SettingUI_True();
    Bar()->Init();
    SCOPED_TRACE(ScreenIdName(c.current));
    EXPECT_EQ(Gold(), c.gold);
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_EQ(Settings(), c.settings);
    EXPECT_FALSE(Bar()->isSetting) << "every layout closes the settings panel";
    EXPECT_FALSE(Bar()->m_Setting_UI_Obj->activeSelf());
    EXPECT_EQ(Bar()->gameObject()->GetSiblingIndex(), canvas->childCount() - 1) << "drawn over the screens";
  }
}

TEST_F(WalletTest, KeyIconsShowOnePerKeyAndNoneHideTheGroup) {
  ToHome();
  struct Case {
    int keys;
    std::vector<bool> icons;
  };
  for (const Case& c : {Case{1, {true, false, false}}, Case{2, {true, true, false}}, Case{3, {true, true, true}}}) {
    // The stored count and the icons are separate, so the bar is told to refresh before the icons
    // are read.
    UserData::SetKey(c.keys);
    Bar()->OnShow_KeyList_True();
    EXPECT_TRUE(Keys());
    EXPECT_EQ(KeyIcons(), c.icons) << c.keys;
  }
  UserData::SetKey(0);
  Bar()->OnShow_KeyList_True();
  EXPECT_FALSE(Keys());
  // The play field's key pickup refreshes the icons through its link.
  UserData::SetKey(2);
  PlayLinks::Get().OnShow_KeyList_True();
  EXPECT_EQ(KeyIcons(), (std::vector<bool>{true, true, false}));
  // Keys are capped at three.
  UserData::SetKey(1);
  // 1 + 5 would be 6, but the stored count stops at 3. The icons last showed two keys and nothing
  // here asks for a refresh, so AddKey has to redraw them itself.
  WalletBar::AddKey("5", "Achieve_0");
  EXPECT_EQ(UserData::GetKey(), 3);
  EXPECT_EQ(KeyIcons(), (std::vector<bool>{true, true, true}));
}

TEST_F(WalletTest, KeysFlyToTheKeyGroup) {
  ToHome();
  eng::Vec3 world = PlayLinks::Get().KeyIconWorldPos();
  // Converts the fly-to point back into interface space, where it must land on the key group
  // again. Half a unit of rounding is allowed on x and y, and depth is not compared.
  eng::Vec3 back = ui::WorldToUI(world);
  eng::Vec3 ui = Bar()->m_Key_Obj->transform().position();
  EXPECT_NEAR(back.x, ui.x, 0.5f);
  EXPECT_NEAR(back.y, ui.y, 0.5f);
  EXPECT_GT(world.y, 5.f) << "the key group is at the top of the view";
}

TEST_F(WalletTest, AddingGoldRaisesTheBalanceAndTheDayTallyAndRedraws) {
  ToHome();
  // The home layout hides the gold group, so the bar is switched to the result layout, which shows
  // it.
  UIManager::SetCurUIID(ScreenId::UI_Result);
  Bar()->Init();
  std::vector<std::string> reports;
  UserDataLinks::Get().OnStatistic_EveryDay_GetGold = [&](const std::string& n, const std::string& name) {
    reports.push_back(n + ":" + name);
  };
  WalletBar::AddGold("1500", "Result");
  // The player starts with 1000, so adding 1500 gives 2500. The day tally holds just the 1500
  // added, and the bar shows the short form while the store keeps the full digits.
  EXPECT_EQ(UserData::GetGold(), "2500");
  EXPECT_EQ(UserData::GetEveryDay_AddGold(), "1500");
  EXPECT_EQ(Bar()->m_GoldNum_Text->text, NumberForms::ShortForm("2500", 2));
  EXPECT_EQ(reports, (std::vector<std::string>{"1500:Result"}));
}

TEST_F(WalletTest, SpendingExactlyTheBalanceLeavesNothingAndMoreIsRefusedWithAPrompt) {
  ToHome();
  UserData::SetGold("5000");
  // One more than the balance is refused before anything changes: balance and day tally stay as
  // they were, and the prompt opens as a side effect.
  EXPECT_FALSE(WalletBar::SubGold("5001", "GoldLotto"));
  EXPECT_EQ(UserData::GetGold(), "5000");
  EXPECT_EQ(UserData::GetEveryDay_SubGold(), "0");
  ASSERT_TRUE(Shown("Canvas/UI_Prompt"));
  auto* prompt = Screen<PromptDialog>(ScreenId::UI_Prompt);
  EXPECT_EQ(prompt->m_Prompt_Text->text, Texts::GetTxt("txt_prompt_info_1"));
  // The prompt records UI_Arsenal as its from-screen although this test never opened the arsenal.
  EXPECT_EQ(prompt->GetFromUiId(), ScreenId::UI_Arsenal);
  // The comparison includes equality, so spending 5000 of 5000 is accepted and leaves "0". The
  // bar's text must follow without a separate redraw.
  EXPECT_TRUE(WalletBar::SubGold("5000", "GoldLotto"));
  EXPECT_EQ(UserData::GetGold(), "0");
  EXPECT_EQ(UserData::GetEveryDay_SubGold(), "5000");
  EXPECT_EQ(Bar()->m_GoldNum_Text->text, "0");
}

TEST_F(WalletTest, TheSettingsPanelShowsTheStoredSwitchesAndFlipsThem) {
  UserData::CloseSound();  // a player who had turned sound off
  ToHome();
  Press("Canvas/UI_Gold/Bar/m_Setting_Btn");
  ASSERT_TRUE(Bar()->isSetting);
  GameObject* soundIcon = Bar()->m_Sound_Btn->GetChild(0);
  GameObject* shakeIcon = Bar()->m_Shake_Btn->GetChild(0);
  // Element 0 of each sprite list is the "on" picture and element 1 the "off" one. Sound was
  // stored as off and shake is still on, hence 1 here and 0 on the next line.
  EXPECT_EQ(ui::GetSprite(soundIcon), Bar()->m_Sound_Sprites[1]) << "shows off as stored";
  EXPECT_EQ(ui::GetSprite(shakeIcon), Bar()->m_Shake_Sprites[0]);
  Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_Sound_Btn");
  EXPECT_TRUE(UserData::IsOpenSound());
  EXPECT_EQ(ui::GetSprite(soundIcon), Bar()->m_Sound_Sprites[0]);
  EXPECT_TRUE(GameSettings::IsMusicPlaying()) << "sound on starts the music";
  Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_Shake_Btn");
  EXPECT_FALSE(UserData::IsOpenShake());
  EXPECT_EQ(ui::GetSprite(shakeIcon), Bar()->m_Shake_Sprites[1]);
  Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_Sound_Btn");
  EXPECT_FALSE(UserData::IsOpenSound());
  EXPECT_FALSE(GameSettings::IsMusicPlaying());
  Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_CloseSetting_Btn");
  EXPECT_FALSE(Bar()->isSetting);
  EXPECT_FALSE(Shown("Canvas/UI_Gold/m_Setting_UI_Obj"));
  Press("Canvas/UI_Gold/Bar/m_Setting_Btn");
  Press("Canvas/UI_Gold/Bar/m_Setting_Btn");
  EXPECT_FALSE(Bar()->isSetting) << "the gear button toggles the panel";
}

TEST_F(WalletTest, VolumesArePersistedAndReachNewAndPlayingSounds) {
  ToHome();
  ASSERT_TRUE(GameSettings::IsMusicPlaying()) << "the music bed plays on the home view";
  Bar()->OnShow_SettingUI_True();
  EXPECT_FLOAT_EQ(Bar()->m_Music_Slider->value(), GameSettings::kDefaultMusicVolume / 100.f);
  EXPECT_FLOAT_EQ(Bar()->m_Effects_Slider->value(), 1.f);
  GameObject* holder = GameObject::Create("Holder");
  // A looping clip is used so that a sound is still playing when the slider moves. The cast
  // reaches the real audio source to read its volume and gives null for another kind of sound, so
  // it is asserted first.
  auto* before = dynamic_cast<eng::AudioSource*>(GameSound::PlaySoundLooping("SFX/refill_clip", holder, 0.8f));
  ASSERT_NE(before, nullptr);
  EXPECT_FLOAT_EQ(before->volume(), 0.8f);
  // The slider's 0.25 is stored as 25 and multiplies each sound's own volume: the loop drops to
  // 0.8 x 0.25 = 0.2, and a new clip asked for at 1 starts at 0.25.
  Bar()->m_Effects_Slider->SetValue(0.25f);  // as the player's drag does
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::kEffectsVolume), 25);
  EXPECT_FLOAT_EQ(before->volume(), 0.2f) << "a playing effect follows";
  auto* after = dynamic_cast<eng::AudioSource*>(GameSound::PlaySound("SFX/ui_click", holder, 1.f));
  ASSERT_NE(after, nullptr);
  EXPECT_FLOAT_EQ(after->volume(), 0.25f);
  Bar()->m_Music_Slider->SetValue(0.f);
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::kMusicVolume), 0);
  // Music is scaled by its own setting, so a clip requested at 1 plays at 0 once the music slider
  // is at zero.
  auto* music = dynamic_cast<eng::AudioSource*>(GameSound::PlayMusic(GameSettings::kMusicBed, holder, true, 1.f));
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->volume(), 0.f);
  EXPECT_FLOAT_EQ(before->volume(), 0.2f) << "music volume leaves effects alone";
}

TEST_F(WalletTest, TheScreenShakeSwitchTurnsTheCameraShakeOff) {
  ToHome();
  auto* shake = camera->GetComponent<ShakeCamera>();
  ASSERT_TRUE(shake->enabled());
  Bar()->OnShow_SettingUI_True();
  EXPECT_EQ(ui::GetText(Bar()->m_ScreenShake_Btn->GetChild(1)), "On");
  // Starts a shake and lets it run for three frames, so that the switch is pressed while it is
  // under way.
  shake->Init(2.f);
  Frames(3);
  Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_ScreenShake_Btn");
  EXPECT_FALSE(GameSettings::IsScreenShakeOn());
  EXPECT_FALSE(shake->enabled());
  EXPECT_EQ(cam->rect, (eng::Rect{0, 0, 1, 1})) << "a shake under way stops with the view centred";
  EXPECT_EQ(ui::GetText(Bar()->m_ScreenShake_Btn->GetChild(1)), "Off");
  // A shake requested while the switch is off must not move the view: after five frames the camera
  // still covers the full 0 to 1 rectangle.
  shake->Init(1.f);
  Frames(5);
  EXPECT_EQ(cam->rect, (eng::Rect{0, 0, 1, 1}));
  Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_ScreenShake_Btn");
  EXPECT_TRUE(shake->enabled());
}

}  // namespace
}  // namespace stest

namespace stest {
namespace {

// The settings panel says what is off: the screen-shake switch turns grey, the volume sliders dim
// while the sound is off; both come back when switched on again.
TEST_F(WalletTest, TheSettingsPanelShowsWhatIsSwitchedOff) {
  ToHome();
  Tap("Canvas/UI_Gold/Bar/m_Setting_Btn");
  Run(0.6);
  const std::string card = "Canvas/UI_Gold/m_Setting_UI_Obj/Card/";
  auto* g = Screen<WalletBar>(ScreenId::UI_Gold);
  auto look = [&] { return Find(card + "m_ScreenShake_Btn")->GetComponent<eng::Image>()->sprite; };
  // Takes the lowest alpha among the slider's graphics, inactive ones included, starting from 1. A
  // result of 1 therefore means no part is dimmed, and one below 0.5 means at least one part is.
  auto sliderAlpha = [&] {
    std::vector<eng::Graphic*> parts;
    Find(card + "m_Music_Slider")->GetComponentsInChildren<eng::Graphic>(parts, true);
    float a = 1;
    for (auto* p : parts) a = std::min(a, p->tint.a);
    return a;
  };
  // Both looks are indexed below, so the list's size is asserted first.
  ASSERT_EQ(g->m_ScreenShake_Looks.size(), 2u);
  EXPECT_EQ(look(), g->m_ScreenShake_Looks[0]);
  EXPECT_EQ(sliderAlpha(), 1.f);
  Tap(card + "m_ScreenShake_Btn");
  EXPECT_EQ(look(), g->m_ScreenShake_Looks[1]) << "off is grey";
  Tap(card + "m_Sound_Btn");
  EXPECT_FALSE(UserData::IsOpenSound());
  EXPECT_LT(sliderAlpha(), 0.5f) << "the sliders dim with the sound off";
  Tap(card + "m_ScreenShake_Btn");
  Tap(card + "m_Sound_Btn");
  EXPECT_EQ(look(), g->m_ScreenShake_Looks[0]);
  EXPECT_EQ(sliderAlpha(), 1.f);
}

}  // namespace
}  // namespace stest
