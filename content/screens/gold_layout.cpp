// The wallet bar along the top of the screen (gold, keys, settings button) and its settings panel.
#include "content/screens/layout_kit.h"
#include "content/screens/screens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/wallet_bar.h"
#include "ui/ui_animation.h"
#include "ui/ui_helpers.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

// A dark pill in the bar, placed by its centre so that flights aim at its middle.
GameObject* Pill(GameObject* bar, const std::string& name, Vec2 size, Vec2 centreFromTopLeft) {
  GameObject* o = eng::CreateUIObject(name, bar);
  o->GetComponent<eng::RectTransform>()->Place(kTopLeft, kCenter, size, {centreFromTopLeft.x, -centreFromTopLeft.y});
  StyleKit::AddSliced(o, StyleKit::PanelDark(), {1, 1, 1, 0.88f})->raycastTarget = false;
  return o;
}

// A row's caption, bound to its language key so that a change of language redraws it at once.
eng::Text* RowLabel(GameObject* card, const std::string& key, float y) {
  return Label(card, key, 50, palette::Ink, {360, 90}, {90, y}, kLeft, eng::TextAnchor::MiddleLeft, true);
}

GameObject* Switch(GameObject* card, const std::string& name, const std::string& icon, float y) {
  eng::Button* b = StyleKit::MakeButton(card, name, "", Btn::Blue, {170, 130}, {-90, y}, kRight);
  Icon(b->gameObject(), "Icon", icon, {100, 100}, {0, 6});  // child WalletBar::kSwitchIcon
  return b->gameObject();
}

void BuildSettings(GameObject* root, WalletBar* g) {
  GameObject* panel = PS_BIND(g, m_Setting_UI_Obj, Fill, root);
  Shade(panel, 0.6f);
  GameObject* card = Panel(panel, "Card", {880, 1160}, {0, -40});
  UIAnimation::Add(card, Anim::ZoomIn)->scalespeed = 0.125f;
  Ribbon(card, "txt_setting_title", 680, {0, 80}, kTop);

  RowLabel(card, "txt_setting_sound", 330);
  PS_BIND(g, m_Sound_Btn, Switch, card, "sound_on", 330);
  RowLabel(card, "txt_setting_vibration", 185);
  PS_BIND(g, m_Shake_Btn, Switch, card, "vibration_on", 185);
  g->m_Sound_Sprites = {StyleKit::Icon("sound_on"), StyleKit::Icon("sound_off")};
  g->m_Shake_Sprites = {StyleKit::Icon("vibration_on"), StyleKit::Icon("vibration_off")};

  RowLabel(card, "txt_setting_music", 50);
  PS_BIND(g, m_Music_Slider, DragSlider, card, {380, 44}, {-110, 50}, kRight);
  RowLabel(card, "txt_setting_effects", -85);
  PS_BIND(g, m_Effects_Slider, DragSlider, card, {380, 44}, {-110, -85}, kRight);

  RowLabel(card, "txt_setting_screenshake", -225);
  // Its children, in the order WalletBar reads them: the lamp (kShakeLamp), the "On"/"Off" (kShakeState).
  // Wide enough for the longest state ("Desligado") at full size, clear of the lamp.
  eng::Button* shake =
      PS_BIND(g, m_ScreenShake_Btn, StyleKit::MakeButton, card, "", Btn::Green, {330, 130}, {-90, -225}, kRight);
  auto* lamp = Group(shake->gameObject(), "Lamp", {44, 44}, {-124, 6})->AddComponent<eng::Image>();
  lamp->sprite = StyleKit::Circle();
  lamp->color = palette::Gold;
  lamp->raycastTarget = false;
  eng::Text* state = Text(shake->gameObject(), "State", "On", 44, palette::White, {230, 80}, {26, 6});
  state->bestFit = true;
  state->minSize = 18;
  g->m_ScreenShake_Looks = {StyleKit::ButtonPicture(Btn::Green).sprite, StyleKit::ButtonPicture(Btn::Gray).sprite};

  // The language: each named in itself (WalletBar::kLanguageName); a tap moves on to the next one.
  RowLabel(card, "txt_setting_language", -370);
  eng::Button* lang =
      PS_BIND(g, m_Language_Btn, StyleKit::MakeButton, card, "", Btn::Blue, {330, 130}, {-90, -370}, kRight);
  eng::Text* name = Text(lang->gameObject(), "Name", "English", 44, palette::White, {280, 80}, {0, 6});
  name->bestFit = true;
  name->minSize = 18;

  eng::Button* close =
      PS_BIND(g, m_CloseSetting_Btn, StyleKit::MakeButton, card, "", Btn::Red, {120, 120}, {-20, -20}, kTopRight);
  Text(close->gameObject(), "X", "\xC3\x97", 84, palette::White, {100, 100}, {0, 8});

  panel->SetActive(false);
}

// The system's language, offered once on a first start: each choice named in itself
// (WalletBar::kLanguageName).
void BuildLanguageOffer(GameObject* root, WalletBar* g) {
  GameObject* panel = PS_BIND(g, m_LangOffer_Obj, Fill, root);
  Shade(panel, 0.6f);
  GameObject* card = Panel(panel, "Card", {760, 620}, {0, 0});
  Text(card, "Globe", "\xF0\x9F\x8C\x90", 150, palette::White, {200, 190}, {0, -50}, kTop);
  eng::Button* yes =
      PS_BIND(g, m_LangOfferYes_Btn, StyleKit::MakeButton, card, "", Btn::Green, {520, 150}, {0, 210}, kBottom);
  eng::Text* yesName = Text(yes->gameObject(), "Name", "", 56, palette::White, {460, 100}, {0, 6});
  yesName->bestFit = true;
  yesName->minSize = 24;
  eng::Button* no =
      PS_BIND(g, m_LangOfferNo_Btn, StyleKit::MakeButton, card, "", Btn::Gray, {520, 130}, {0, 50}, kBottom);
  eng::Text* noName = Text(no->gameObject(), "Name", "", 48, palette::White, {460, 90}, {0, 6});
  noName->bestFit = true;
  noName->minSize = 24;
  panel->SetActive(false);
}

}  // namespace

GameObject* BuildGoldScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Gold");
  WalletBar* g = root->AddComponent<WalletBar>();
  GameObject* bar = Group(root, "Bar", {1040, 130}, {0, -24}, kTop);

  GameObject* gold = PS_BIND(g, m_Gold_Obj, Pill, bar, {350, 110}, {175, 62});
  Icon(gold, "Coin", "coin", {118, 118}, {10, 0}, kLeft);
  Shadowed(PS_BIND(g, m_GoldNum_Text, Text, gold, "0", 58, palette::White, {190, 90}, {-18, 2}, kRight,
                   eng::TextAnchor::MiddleCenter));

  GameObject* keys = PS_BIND(g, m_Key_Obj, Pill, bar, {330, 110}, {560, 62});
  GameObject* slots = Group(keys, "Slots", {300, 100});
  GameObject* list = PS_BIND(g, m_Key_List, Group, keys, {300, 100});
  for (int i = 0; i < 3; ++i) {
    eng::Image* dim = Icon(slots, "Slot_" + std::to_string(i), "key", {90, 90}, {-95.f + 95.f * i, 0});
    dim->color = {0.f, 0.f, 0.f, 0.35f};
    Icon(list, "Key_" + std::to_string(i), "key", {90, 90}, {-95.f + 95.f * i, 0});
  }

  eng::Button* gear =
      PS_BIND(g, m_Setting_Btn, StyleKit::MakeButton, bar, "", Btn::Gray, {116, 116}, {-6, -6}, kTopRight);
  Icon(gear->gameObject(), "Icon", "gear", {84, 84}, {0, 6});
  // The bar comes down from the top edge and settles.
  UIAnimation::Add(bar, Anim::MoveTopIn)->movespeed = 20;

  BuildSettings(root, g);
  BuildLanguageOffer(root, g);
  return root;
}

}  // namespace content
