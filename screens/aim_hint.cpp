#include "screens/aim_hint.h"

#include "game/play_field.h"
#include "platform/input/input.h"
#include "platform/window/screen.h"
#include "screens/main_screen.h"
#include "ui/ui_helpers.h"
#include "weapons/landing_mark.h"
#include "weapons/weapon_controller.h"

namespace {

// The equipped weapon's kind, when there is a weapon.
bool EquippedKind(WeaponType& out) {
  PlayField* g = PlayField::instance;
  WeaponController* w = g && g->weaponObj ? g->weaponObj->GetComponent<WeaponController>() : nullptr;
  if (!w) return false;
  out = w->weaponType;
  return true;
}

AimHint* HintOf(MainScreen& main) {
  eng::GameObject* o = main.m_PromptAnim_Obj ? main.m_PromptAnim_Obj->Find("Hint") : nullptr;
  return o ? o->GetComponent<AimHint>() : nullptr;
}

}  // namespace

std::string AimHint::LineKey(WeaponType type) {
  switch (WeaponController::AimStyle(type)) {
    case AimingStyle::HoldToFire: return "txt_hint_hold";
    case AimingStyle::ReleaseStraight: return "txt_hint_release";
    // A shot that comes down where it was aimed goes further the further it is pulled.
    case AimingStyle::ReleaseAtTarget: return landing_mark::ShowsFor(type) ? "txt_hint_throw" : "txt_hint_release";
    case AimingStyle::None: break;
  }
  return "";
}

bool AimHint::IsTeachingLevel() {
  const PlayField* g = PlayField::instance;
  return g && !g->IsChallenge() && g->m_level_ID >= 1 && g->m_level_ID <= kTeachingLevels;
}

void AimHint::OnLevelShown(MainScreen& main) {
  WeaponType type;
  // A finger already aiming needs no prompt.
  if (!IsTeachingLevel() || !EquippedKind(type) || eng::Input::IsPressed()) return;
  const AimingStyle style = WeaponController::AimStyle(type);
  if (style == AimingStyle::None) return;
  main.OnPromptAnim(style == AimingStyle::HoldToFire ? 1 : 2);
}

void AimHint::OnPromptShown(MainScreen& main, eng::Vec3 aimLine) {
  AimHint* hint = HintOf(main);
  if (!hint) return;
  WeaponType type;
  hint->Show(IsTeachingLevel() && EquippedKind(type) ? LineKey(type) : "", aimLine);
}

void AimHint::Show(const std::string& key, eng::Vec3 aimLine) {
  eng::GameObject* o = gameObject();
  for (int i = 0; i < o->childCount(); ++i) {
    eng::GameObject* c = o->GetChild(i);
    if (c->name().rfind("txt_", 0) == 0) ui::Show(c, c->name() == key);
  }
  o->SetActive(!key.empty());
  if (key.empty()) return;
  // Across the middle of the play area, above the aim line.
  transform().SetPosition({eng::Screen::width() * 0.5f, aimLine.y + ui::RefToScreen(kAboveAimLine), 0});
}
