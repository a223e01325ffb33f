/*
 * Shows gold, keys and settings over the other screens, with UserData as the source of every
 * figure it draws. Static calls change the store and then redraw through `instance` if a bar
 * exists, while StoreGold leaves the redraw to its caller. Init chooses what is visible from the
 * current screen id, and Awake and OnDestroy connect and disconnect the bar in PlayLinks. The
 * settings panel is filled from the stored values when it opens, and its buttons and sliders write
 * straight back to them.
 */
#include "screens/zk_gold.h"

#include "config/decimal_text.h"
#include "config/zk_config.h"
#include "game/play_links.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "progress/user_data.h"
#include "screens/dialogs.h"
#include "ui/game_settings.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
using UIID = ZK_Config::UIID;

void ZK_Gold::Awake() {
  instance = this;
  PlayLinks& l = PlayLinks::Get();
  // Each call goes through `instance` and not a captured pointer, so the link stays valid when one
  // bar replaces another.
  l.KeyIconWorldPos = [] {
    ZK_Gold* g = instance;
    if (!g || !g->m_Key_Obj) return eng::Vec3{0, ZK_Config::ScreenHeight, 0};
    return ui::UIToWorld(g->m_Key_Obj->transform().position());
  };
  l.OnShow_KeyList_True = [] {
    if (instance) instance->OnShow_KeyList_True();
  };
}

void ZK_Gold::OnDestroy() {
  // Only the bar that is still current clears the links. An older one destroyed late would
  // otherwise disconnect its successor.
  if (instance != this) return;
  instance = nullptr;
  PlayLinks::Get().KeyIconWorldPos = nullptr;
  PlayLinks::Get().OnShow_KeyList_True = nullptr;
}

void ZK_Gold::Start() {
  ui::OnClick(m_Setting_Btn, [this] { OnClick_Setting_Btn(); });
  ui::OnClick(m_Sound_Btn, [this] { OnClick_Sound_Btn(); });
  ui::OnClick(m_Shake_Btn, [this] { OnClick_Shake_Btn(); });
  ui::OnClick(m_ScreenShake_Btn, [this] { OnClick_ScreenShake_Btn(); });
  ui::OnClick(m_CloseSetting_Btn, [this] { OnShow_SettingUI_False(); });
  if (m_Music_Slider) m_Music_Slider->onValueChanged.AddListener([](float v) { GameSettings::SetMusicVolume(v); });
  if (m_Effects_Slider)
    m_Effects_Slider->onValueChanged.AddListener([](float v) { GameSettings::SetEffectsVolume(v); });
}

void ZK_Gold::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

bool ZK_Gold::OnBack() {
  // False tells the caller that the settings were closed already and the back key is still free
  // for something else.
  if (!isSetting) return false;
  OnShow_SettingUI_False();
  return true;
}

void ZK_Gold::Init() {
  gameObject()->SetAsLastSibling();
  // Opening the bar on any screen starts with the settings closed, which also resets `isSetting`.
  OnShow_SettingUI_False();
  OnShow_Gold_True();
  RefreshGoldText();
  // Gold is already shown at this point, so the gift and arsenal case only hides the keys and the
  // gear. The gear shows on the home view alone.
  switch (UIManager::CurUIID()) {
    case UIID::UI_Main:
      OnShow_Gold_False();
      OnShow_KeyList_True();
      ui::Show(m_Setting_Btn, true);
      break;
    case UIID::UI_OpenGift:
    case UIID::UI_Arsenal:
      OnShow_KeyList_False();
      ui::Show(m_Setting_Btn, false);
      break;
    default:
      OnShow_KeyList_True();
      OnShow_Gold_True();
      ui::Show(m_Setting_Btn, false);
      break;
  }
}

void ZK_Gold::RefreshGoldText() {
  if (m_GoldNum_Text) m_GoldNum_Text->text = ZK_Config::OnNumConversions(UserData::GetGold(), 2);
}

void ZK_Gold::AddGold(const std::string& num, const std::string& name) {
  // Storing before redrawing matters: the text is built from the stored balance, not from `num`.
  StoreGold(num, name);
  if (instance) instance->RefreshGoldText();
}

void ZK_Gold::StoreGold(const std::string& num, const std::string& name) {
  UserData::AddEveryDay_AddGold(num, name);
  UserData::AddGold(num);
}

void ZK_Gold::AddKey(const std::string& num, const std::string& name) {
  // An amount that cannot be parsed adds 0 keys, and the icons are redrawn all the same.
  UserData::AddKey(DecimalText::ParseInt(num).value_or(0));
  if (instance) instance->OnShow_KeyList_True();
}

bool ZK_Gold::SubGold(const std::string& num, const std::string& name) {
  // Spending is tallied only after the store has accepted it. When it refuses, the balance text
  // needs no redraw and the player gets the prompt.
  if (!UserData::SubGold(num)) {
    if (auto* p = UIManager::Open<ZK_Prompt>(UIID::UI_Prompt, UIID::UI_Arsenal)) p->Init("txt_prompt_info_1");
    return false;
  }
  UserData::AddEveryDay_SubGold(num, name);
  if (instance) instance->RefreshGoldText();
  return true;
}

void ZK_Gold::OnShow_KeyList_True() {
  int keys = UserData::GetKey();
  // Without keys the whole group disappears, not just its icons.
  if (keys <= 0) {
    ui::Show(m_Key_Obj, false);
    return;
  }
  ui::Show(m_Key_Obj, true);
  // One key lights icon 0 only, and three or more light all three.
  for (int i = 0; i < 3; ++i) ui::Show(ui::Child(m_Key_List, i), keys > i);
}

void ZK_Gold::OnShow_KeyList_False() { ui::Show(m_Key_Obj, false); }
void ZK_Gold::OnShow_Gold_True() { ui::Show(m_Gold_Obj, true); }
void ZK_Gold::OnShow_Gold_False() { ui::Show(m_Gold_Obj, false); }

void ZK_Gold::OnShow_SettingUI_True() {
  // The flag and the panel's visibility change together. The gear and the back key read the flag
  // to decide whether to close.
  isSetting = true;
  ShowSwitches();
  // Setting the value silently keeps the slider's listener from storing a volume the player did
  // not choose.
  if (m_Music_Slider) m_Music_Slider->SetValueWithoutNotify(GameSettings::MusicVolume());
  if (m_Effects_Slider) m_Effects_Slider->SetValueWithoutNotify(GameSettings::EffectsVolume());
  ui::Show(m_Setting_UI_Obj, true);
  if (m_Setting_UI_Obj) m_Setting_UI_Obj->SetAsLastSibling();
}

void ZK_Gold::OnShow_SettingUI_False() {
  isSetting = false;
  ui::Show(m_Setting_UI_Obj, false);
}

void ZK_Gold::OnClick_Setting_Btn() {
  if (isSetting)
    OnShow_SettingUI_False();
  else
    OnShow_SettingUI_True();
}

namespace {
void ShowSwitch(const eng::Ref<GameObject>& btn, const std::vector<std::shared_ptr<eng::Sprite>>& pictures, bool on) {
  // Index 0 is the "on" picture and 1 the "off" one. If the list lacks that entry, the button
  // keeps what it shows.
  size_t i = on ? 0 : 1;
  if (i < pictures.size()) ui::SetSprite(ui::Child(btn, ZK_Gold::kSwitchIcon), pictures[i]);
}
}  // namespace

void ZK_Gold::ShowSwitches() {
  ShowSwitch(m_Sound_Btn, m_Sound_Sprites, UserData::IsOpenSound());
  ShowSwitch(m_Shake_Btn, m_Shake_Sprites, UserData::IsOpenShake());
  bool shake = GameSettings::IsScreenShakeOn();
  ui::SetText(ui::Child(m_ScreenShake_Btn, kShakeState), shake ? ui::Txt("txt_setting_on", "On") : ui::Txt("txt_setting_off", "Off"));
  // The lamp stays visible when off and only fades to 0.35, and its colour is otherwise kept.
  if (auto* img = ui::FindImage(ui::Child(m_ScreenShake_Btn, kShakeLamp))) img->color.a = shake ? 1.f : 0.35f;
}

void ZK_Gold::OnClick_Sound_Btn() {
  if (UserData::IsOpenSound())
    UserData::CloseSound();
  else
    UserData::OpenSound();
  ShowSwitch(m_Sound_Btn, m_Sound_Sprites, UserData::IsOpenSound());
  // The music is refreshed after the switch has been stored, so it follows the new state.
  GameSettings::RefreshMusic();
}

void ZK_Gold::OnClick_Shake_Btn() {
  if (UserData::IsOpenShake())
    UserData::CloseShake();
  else
    UserData::OpenShake();
  ShowSwitch(m_Shake_Btn, m_Shake_Sprites, UserData::IsOpenShake());
}

void ZK_Gold::OnClick_ScreenShake_Btn() {
  GameSettings::SetScreenShake(!GameSettings::IsScreenShakeOn());
  ShowSwitches();
}
