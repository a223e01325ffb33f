#include "weapons/weapon_kinds.h"

#include <unordered_set>
#include <vector>

#include "config/game_config.h"
#include "platform/core/log.h"
#include "weapons/bullet_kinds.h"
#include "weapons/launch_bullet.h"
#include "weapons/weapon_field.h"

using eng::GameObject;
using eng::Vec3;

namespace {

// A template that lacks its pattern's kind component is reported once per template name.
void ReportMissingKind(const GameObject* obj, const char* kind) {
  static std::unordered_set<std::string> reported;
  const std::string key = obj->name() + "/" + kind;
  if (reported.insert(key).second)
    eng::Log::Write("LaunchBullet: " + obj->name() + " has no " + kind + "; nothing is launched");
}

// One projectile: clone, activate, give it its kind and its own attack, hand it to its kind.
template <class Kind, class LaunchFn>
void LaunchOne(const WeaponKind& kind, const LaunchArgs& a, Vec3 at, Vec3 euler, LaunchFn&& launch) {
  if (!a.bulletObj->GetComponent<Kind>()) {
    ReportMissingKind(a.bulletObj, kind.component);
    return;
  }
  GameObject* clone = GameObject::Instantiate(a.bulletObj, at, euler, nullptr);
  clone->SetActive(true);
  Kind* k = clone->GetComponent<Kind>();
  k->Init(kind.type, LaunchBullet::DrawAttack(a.minAttack, a.maxAttack), a.bulletSpeed, a.shapeStyle, false);
  launch(k);
}

// Each clone of a shot that flies to the target starts as a copy of the template, placement included.
template <class Kind, class LaunchFn>
void LaunchCopies(const WeaponKind& kind, const LaunchArgs& a, LaunchFn&& launch) {
  for (int i = 0; i < a.bulletNum; ++i)
    LaunchOne<Kind>(kind, a, a.bulletObj->transform().position(), a.bulletObj->transform().eulerAngles(), launch);
}

// Straight and bouncing shots: fanned or scattered around the launcher's heading, from its position.
template <class Kind>
void LaunchDirect(LaunchBullet& self, const WeaponKind& kind, const LaunchArgs& a) {
  if (!a.bulletObj) return;
  const std::vector<Vec3> rotations =
      LaunchBullet::GetRotationVector3(self.transform(), a.deflectionType, a.deflection, a.bulletNum);
  const Vec3 at = self.transform().position();
  for (int i = 0; i < a.bulletNum; ++i)
    LaunchOne<Kind>(kind, a, at, rotations[i], [&](Kind* k) { k->OnLaunch(a.launchPos, a.parentTra); });
}

// Shots that fly to the target.
template <class Kind>
void LaunchTargeted(LaunchBullet&, const WeaponKind& kind, const LaunchArgs& a) {
  if (!a.bulletObj) return;
  LaunchCopies<Kind>(kind, a, [&](Kind* k) { k->OnLaunch(a.launchPos, a.endPos, a.parentTra); });
}

// Shots from the sky: the gunsight shows at the target before any of them exists.
template <class Kind>
void LaunchSky(LaunchBullet&, const WeaponKind& kind, const LaunchArgs& a) {
  weapon_field::ShowGunsight(a.endPos);
  if (!a.bulletObj) return;
  LaunchCopies<Kind>(kind, a, [&](Kind* k) { k->OnLaunch(a.launchPos, a.endPos, a.parentTra, a.deflection); });
}

// The bomb chooses its own path (the target is not used) and shows the gunsight itself.
void LaunchNBomb(LaunchBullet&, const WeaponKind& kind, const LaunchArgs& a) {
  if (!a.bulletObj) return;
  LaunchCopies<NBomb_Bullet>(kind, a, [&](NBomb_Bullet* k) { k->OnLaunch(a.launchPos, a.parentTra); });
}

using WT = WeaponType;
using AS = AimingStyle;
using SS = ShotStep;
constexpr auto kSelection = &Vibration::PlayShake_Selection;
constexpr auto kVibrate = &Vibration::PlayShake_Vibrate;

// clang-format off
constexpr WeaponKind kKinds[] = {
  // kind           aiming               shot step            haptic      log line
  //                pattern                               kind component        debris
  {WT::Firearm,    AS::HoldToFire,      SS::AlternateGuns,   kSelection, "--------  发射 子弹",
                   &LaunchDirect<Firearm_Bullet>,          "Firearm_Bullet",     true},
  {WT::Cannon,     AS::ReleaseAtTarget, SS::None,            nullptr,    "--------  发射 手雷",
                   &LaunchTargeted<Cannon_Bullet>,         "Cannon_Bullet",      true},
  {WT::BowArrow,   AS::ReleaseStraight, SS::None,            kSelection, "--------  发射 弓箭",
                   &LaunchDirect<BowArrow_Bullet>,         "BowArrow_Bullet",    true},
  {WT::Hammer,     AS::ReleaseAtTarget, SS::None,            nullptr,    "--------  发射 锤子",
                   &LaunchTargeted<Hammer_Bullet>,         "Hammer_Bullet",      true},
  {WT::Rebound,    AS::ReleaseStraight, SS::None,            nullptr,    "--------  发射 会反弹的子弹",
                   &LaunchDirect<Rebound_Bullet>,          "Rebound_Bullet",     true},
  {WT::Shuriken,   AS::ReleaseAtTarget, SS::None,            kSelection, "--------  发射 回旋镖",
                   &LaunchDirect<Shuriken_Bullet>,         "Shuriken_Bullet",    true},
  {WT::YoYo,       AS::ReleaseAtTarget, SS::HideRightGun,    nullptr,    "--------  发射 溜溜球",
                   &LaunchTargeted<YoYo_Bullet>,           "YoYo_Bullet",        true},
  {WT::Flame,      AS::ReleaseAtTarget, SS::None,            nullptr,    "--------  发射 火焰球",
                   &LaunchTargeted<Flame_Bullet>,          "Flame_Bullet",       true},
  {WT::Flash,      AS::ReleaseAtTarget, SS::None,            nullptr,    "--------  发射 闪电",
                   &LaunchTargeted<Flash_Bullet>,          "Flash_Bullet",       true},
  {WT::Note,       AS::HoldToFire,      SS::None,            kSelection, "--------  发射 音符",
                   &LaunchDirect<Note_Bullet>,             "Note_Bullet",        true},
  // The laser's pattern launches nothing and plays nothing.
  {WT::Lottomr,    AS::None,            SS::None,            nullptr,    "--------  发射 激光",
                   nullptr,                                "",                   true},
  {WT::BlackHole,  AS::ReleaseAtTarget, SS::None,            nullptr,    "--------  发射 黑洞",
                   &LaunchTargeted<BlackHole_Bullet>,      "BlackHole_Bullet",   true},
  {WT::AirSupport, AS::ReleaseAtTarget, SS::None,            kVibrate,   "--------  发射 空中支援",
                   &LaunchSky<AirSupport_Bullet>,          "AirSupport_Bullet",  true},
  {WT::NBomb,      AS::ReleaseAtTarget, SS::None,            nullptr,    "--------  发射 核弹",
                   &LaunchNBomb,                           "NBomb_Bullet",       true},
  // Meteors make no debris.
  {WT::Aerolite,   AS::ReleaseAtTarget, SS::None,            nullptr,    "--------  发射 陨石",
                   &LaunchSky<Aerolite_Bullet>,            "Aerolite_Bullet",    false},
};
// clang-format on

constexpr bool RowsInKindOrder() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (static_cast<size_t>(kKinds[i].type) != i) return false;
  return true;
}
static_assert(RowsInKindOrder(), "row i of the kind table is the kind whose value is i");
static_assert(std::size(kKinds) == static_cast<size_t>(WeaponType::Aerolite) + 1, "one row per kind");

}  // namespace

const WeaponKind* FindWeaponKind(WeaponType type) {
  const auto i = static_cast<size_t>(type);
  return i < std::size(kKinds) ? &kKinds[i] : nullptr;
}
