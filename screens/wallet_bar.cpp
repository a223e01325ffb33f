/*
 * Shows the gold balance, the keys and the settings panel, and passes gold and key changes on to
 * UserData, which holds the real figures. The static money calls write to the store first and then
 * redraw from it, and they work without a bar because the redraw is skipped while `instance` is
 * null. Awake sets `instance` and hooks the bar into PlayLinks, and OnDestroy takes both back.
 * Init lays the bar out for the current screen each time the panel opens. A tap on a switch
 * changes the stored setting first, and the pictures and texts are then repainted from what is
 * stored.
 */
#include "screens/wallet_bar.h"

#include "config/decimal_text.h"
#include "config/text_node.h"
#include "config/game_config.h"
#include "game/play_links.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "progress/user_data.h"
#include "screens/dialogs.h"
#include "screens/main_screen.h"
#include "ui/game_settings.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
void WalletBar::Awake() {
  instance = this;
  PlayLinks& l = PlayLinks::Get();
  // The links capture nothing and look `instance` up at each call, so they cannot hold on to a
  // destroyed bar.
  l.KeyIconWorldPos = [] {
    WalletBar* g = instance;
    // With no bar or no key group, the answer is a fixed point at x 0 and the screen's height, so
    // the caller still gets a position.
    if (!g || !g->m_Key_Obj) return eng::Vec3{0, GameConfig::ScreenHeight, 0};
    return ui::UIToWorld(g->m_Key_Obj->transform().position());
  };
  l.OnShow_KeyList_True = [] {
    if (instance) instance->OnShow_KeyList_True();
  };
}

void WalletBar::OnDestroy() {
  // A bar that a newer one has replaced must leave the links alone: they serve the newer one, and
  // clearing them would cut it off.
  if (instance != this) return;
  instance = nullptr;
  PlayLinks::Get().KeyIconWorldPos = nullptr;
  PlayLinks::Get().OnShow_KeyList_True = nullptr;
}

void WalletBar::Start() {
  ui::OnClick(m_Setting_Btn, [this] { OnClick_Setting_Btn(); });
  ui::OnClick(m_Sound_Btn, [this] { OnClick_Sound_Btn(); });
  ui::OnClick(m_Shake_Btn, [this] { OnClick_Shake_Btn(); });
  ui::OnClick(m_ScreenShake_Btn, [this] { OnClick_ScreenShake_Btn(); });
  ui::OnClick(m_CloseSetting_Btn, [this] { OnShow_SettingUI_False(); });
  ui::OnClick(m_Language_Btn, [this] { OnClick_Language_Btn(); });
  ui::OnClick(m_LangOfferYes_Btn, [this] { OnClick_LangOffer(true); });
  ui::OnClick(m_LangOfferNo_Btn, [this] { OnClick_LangOffer(false); });
  if (m_Music_Slider) m_Music_Slider->onValueChanged.AddListener([](float v) { GameSettings::SetMusicVolume(v); });
  if (m_Effects_Slider)
    m_Effects_Slider->onValueChanged.AddListener([](float v) { GameSettings::SetEffectsVolume(v); });
}

void WalletBar::OpenPanel() {
  // The layout is settled before the base class opens the panel. It is redone on each opening
  // because the screen underneath may have changed.
  Init();
  UIParent::OpenPanel();
}

// Back closes one layer per press, the language offer before the settings, and closing the offer
// this way counts as "no". False means the bar had nothing to close.
bool WalletBar::OnBack() {
  if (ui::IsShown(m_LangOffer_Obj)) {
    OnClick_LangOffer(false);
    return true;
  }
  if (!isSetting) return false;
  OnShow_SettingUI_False();
  return true;
}

void WalletBar::Init() {
  gameObject()->SetAsLastSibling();
  OnShow_SettingUI_False();
  OnShow_Gold_True();
  RefreshGoldText();
  // The layout follows the screen that is current at this moment, so the id must be set before
  // Init runs. The home view hides the gold and shows the keys and the gear. The gift and arsenal
  // screens keep the gold shown above and hide the keys.
  switch (UIManager::CurUIID()) {
    case ScreenId::UI_Main:
      OnShow_Gold_False();
      OnShow_KeyList_True();
      ui::Show(m_Setting_Btn, true);
      OfferSystemLanguage();
      break;
    case ScreenId::UI_OpenGift:
    case ScreenId::UI_Arsenal:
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

void WalletBar::RefreshGoldText() {
  if (m_GoldNum_Text) m_GoldNum_Text->text = NumberForms::ShortForm(UserData::GetGold(), 2);
}

void WalletBar::AddGold(const std::string& num, const std::string& name) {
  // The store comes first because RefreshGoldText reads the balance back from it.
  StoreGold(num, name);
  if (instance) instance->RefreshGoldText();
}

void WalletBar::StoreGold(const std::string& num, const std::string& name) {
  UserData::AddEveryDay_AddGold(num, name);
  UserData::AddGold(num);
}

void WalletBar::AddKey(const std::string& num, const std::string& name) {
  // Text that is not a number counts as 0 keys.
  UserData::AddKey(DecimalText::ParseInt(num).value_or(0));
  if (instance) instance->OnShow_KeyList_True();
}

bool WalletBar::SubGold(const std::string& num, const std::string& name) {
  // The store decides whether the balance is enough. On a refusal nothing is tallied and the
  // prompt opens, so a caller must hand over the goods only on true.
  if (!UserData::SubGold(num)) {
    if (auto* p = UIManager::Open<PromptDialog>(ScreenId::UI_Prompt, ScreenId::UI_Arsenal)) p->Init("txt_prompt_info_1");
    return false;
  }
  UserData::AddEveryDay_SubGold(num, name);
  if (instance) instance->RefreshGoldText();
  return true;
}

void WalletBar::OnShow_KeyList_True() {
  int keys = UserData::GetKey();
  if (keys <= 0) {
    ui::Show(m_Key_Obj, false);
    return;
  }
  ui::Show(m_Key_Obj, true);
  // Icon i shows while there are more than i keys: with 2 keys, icons 0 and 1 show and icon 2 is
  // hidden.
  for (int i = 0; i < 3; ++i) ui::Show(ui::Child(m_Key_List, i), keys > i);
}

void WalletBar::OnShow_KeyList_False() { ui::Show(m_Key_Obj, false); }
void WalletBar::OnShow_Gold_True() { ui::Show(m_Gold_Obj, true); }
void WalletBar::OnShow_Gold_False() { ui::Show(m_Gold_Obj, false); }

void WalletBar::OnShow_SettingUI_True() {
  isSetting = true;
  ShowSwitches();
  // The sliders are filled without notifying, otherwise opening the panel would fire their
  // listeners and write the volumes back.
  if (m_Music_Slider) m_Music_Slider->SetValueWithoutNotify(GameSettings::MusicVolume());
  if (m_Effects_Slider) m_Effects_Slider->SetValueWithoutNotify(GameSettings::EffectsVolume());
  ui::Show(m_Setting_UI_Obj, true);
  if (m_Setting_UI_Obj) m_Setting_UI_Obj->SetAsLastSibling();
  // The bar with its gear stays above the panel's shade: the gear closes the panel it opened.
  if (GameObject* bar = m_Setting_Btn ? m_Setting_Btn->parent() : nullptr; bar && bar != gameObject())
    bar->SetAsLastSibling();
}

void WalletBar::OnShow_SettingUI_False() {
  isSetting = false;
  ui::Show(m_Setting_UI_Obj, false);
}

void WalletBar::OnClick_Setting_Btn() {
  if (isSetting)
    OnShow_SettingUI_False();
  else
    OnShow_SettingUI_True();
}

namespace {
void ShowSwitch(const eng::Ref<GameObject>& btn, const std::vector<std::shared_ptr<eng::Sprite>>& pictures, bool on) {
  // A picture list too short for the state leaves the current picture in place.
  size_t i = on ? 0 : 1;
  if (i < pictures.size()) ui::SetSprite(ui::Child(btn, WalletBar::kSwitchIcon), pictures[i]);
}
}  // namespace

void WalletBar::ShowSwitches() {
  ShowSwitch(m_Sound_Btn, m_Sound_Sprites, UserData::IsOpenSound());
  ShowSwitch(m_Shake_Btn, m_Shake_Sprites, UserData::IsOpenShake());
  bool shake = GameSettings::IsScreenShakeOn();
  ui::SetText(ui::Child(m_ScreenShake_Btn, kShakeState),
              shake ? ui::Txt("txt_setting_on", "On") : ui::Txt("txt_setting_off", "Off"));
  if (auto* img = ui::FindImage(ui::Child(m_ScreenShake_Btn, kShakeLamp))) img->color.a = shake ? 1.f : 0.35f;
  // Off, the switch turns grey: green would still say "on".
  size_t look = shake ? 0 : 1;
  if (look < m_ScreenShake_Looks.size() && m_ScreenShake_Btn)
    if (auto* img = m_ScreenShake_Btn->GetComponent<eng::Image>()) img->sprite = m_ScreenShake_Looks[look];
  // With the sound off the volume sliders have nothing to set: they dim.
  eng::Color dim = UserData::IsOpenSound() ? eng::Color::White() : eng::Color{1, 1, 1, 0.4f};
  // The dimming goes through `tint` and leaves each part's own `color` as it was, so turning the
  // sound on only has to set the tint back to white.
  for (eng::Slider* s : {m_Music_Slider.get(), m_Effects_Slider.get()}) {
    if (!s) continue;
    std::vector<eng::Graphic*> parts;
    s->gameObject()->GetComponentsInChildren<eng::Graphic>(parts, true);
    for (eng::Graphic* g : parts) g->tint = dim;
  }
  ui::SetText(ui::Child(m_Language_Btn, kLanguageName), NativeLanguageName(UserData::GetLang()));
}

const char* WalletBar::NativeLanguageName(int lang) {
  // The position in this list is the stored language number, so the order must not change. Raising
  // kLangCount without adding a name would leave a null entry at the end.
  static const char* const kNames[Texts::kLangCount] = {
      "English",           "\u7B80\u4F53\u4E2D\u6587", "\u7E41\u9AD4\u4E2D\u6587",
      "Espa\u00F1ol",      "Portugu\u00EAs",           "\u0420\u0443\u0441\u0441\u043A\u0438\u0439",
      "\u65E5\u672C\u8A9E"};
  return lang >= 0 && lang < Texts::kLangCount ? kNames[lang] : kNames[0];
}

void WalletBar::ChangeLanguage(int lang) {
  // A number out of range is dropped here, before it can reach Texts or the store.
  if (lang < 0 || lang >= Texts::kLangCount) return;
  Texts::SetLang(lang);
  // Copies made at run time (the achievement rows) carry language-bound texts the service never
  // collected: walk the whole interface.
  if (instance && instance->gameObject()->parent()) {
    std::vector<TextNode*> nodes;
    instance->gameObject()->parent()->GetComponentsInChildren<TextNode>(nodes, true);
    for (TextNode* n : nodes) n->UpdateText();
  }
  // The on/off words and the language's name are written by ShowSwitches itself, so they are
  // redrawn separately from the TextNode walk.
  if (instance) instance->ShowSwitches();
  if (MainScreen::instance && ui::IsShown(MainScreen::instance->m_Progress_Tra_Obj)) MainScreen::instance->RefreshLevelLabel();
}

void WalletBar::OfferSystemLanguage() {
  if (GameSettings::IsLanguageOffered() || !m_LangOffer_Obj) return;
  // The offer is marked as made before the languages are compared, so a start on which both
  // already match uses it up too. A layout without the offer panel returns above and does not.
  GameSettings::SetLanguageOffered();
  int sys = GameSettings::SystemLanguage();
  // A negative number means there is no system language to offer.
  if (sys < 0 || sys == UserData::GetLang()) return;
  offeredLang = sys;
  ui::SetText(ui::Child(m_LangOfferYes_Btn, kLanguageName), NativeLanguageName(sys));
  ui::SetText(ui::Child(m_LangOfferNo_Btn, kLanguageName), NativeLanguageName(UserData::GetLang()));
  ui::Show(m_LangOffer_Obj, true);
  m_LangOffer_Obj->SetAsLastSibling();
}

void WalletBar::OnClick_LangOffer(bool take) {
  ui::Show(m_LangOffer_Obj, false);
  if (take && offeredLang >= 0) ChangeLanguage(offeredLang);
  // Both answers clear the offered language, so a later call cannot apply an old one.
  offeredLang = -1;
}

// The last language, kLangCount - 1, is followed by number 0.
void WalletBar::OnClick_Language_Btn() { ChangeLanguage((UserData::GetLang() + 1) % Texts::kLangCount); }

void WalletBar::OnClick_Sound_Btn() {
  if (UserData::IsOpenSound())
    UserData::CloseSound();
  else
    UserData::OpenSound();
  // The whole panel is repainted, since the sliders' dimming depends on the sound switch as well.
  ShowSwitches();
  GameSettings::RefreshMusic();
}

void WalletBar::OnClick_Shake_Btn() {
  if (UserData::IsOpenShake())
    UserData::CloseShake();
  else
    UserData::OpenShake();
  // Nothing else on the panel depends on this switch, so its own picture is enough.
  ShowSwitch(m_Shake_Btn, m_Shake_Sprites, UserData::IsOpenShake());
}

void WalletBar::OnClick_ScreenShake_Btn() {
  GameSettings::SetScreenShake(!GameSettings::IsScreenShakeOn());
  ShowSwitches();
}
