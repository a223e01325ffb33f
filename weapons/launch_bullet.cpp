#define PS_KEEP_LAUNCH_ARGS
#include "weapons/launch_bullet.h"

#include <cmath>
#include <unordered_set>

#include "config/zk_music.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "weapons/bullet_kinds.h"
#include "weapons/weapon_field.h"

using eng::GameObject;
using eng::Vec3;

namespace {

float Deg360(float deg) {
  deg = std::fmod(deg, 360.f);
  return deg < 0 ? deg + 360.f : deg;
}

// A template that lacks its pattern's kind component is reported once per template name.
void ReportMissingKind(const GameObject* obj, const char* kind) {
  static std::unordered_set<std::string> reported;
  const std::string key = obj->name() + "/" + kind;
  if (reported.insert(key).second)
    eng::Log::Write("LaunchBullet: " + obj->name() + " has no " + kind + "; nothing is launched");
}

template <class Kind>
const char* KindName();
#define PS_KIND_NAME(K) \
  template <>           \
  const char* KindName<K>() { return #K; }
PS_KIND_NAME(Firearm_Bullet)
PS_KIND_NAME(BowArrow_Bullet)
PS_KIND_NAME(Note_Bullet)
PS_KIND_NAME(Rebound_Bullet)
PS_KIND_NAME(Shuriken_Bullet)
PS_KIND_NAME(Cannon_Bullet)
PS_KIND_NAME(Hammer_Bullet)
PS_KIND_NAME(YoYo_Bullet)
PS_KIND_NAME(Flame_Bullet)
PS_KIND_NAME(Flash_Bullet)
PS_KIND_NAME(BlackHole_Bullet)
PS_KIND_NAME(AirSupport_Bullet)
PS_KIND_NAME(Aerolite_Bullet)
PS_KIND_NAME(NBomb_Bullet)
#undef PS_KIND_NAME

}  // namespace

std::vector<Vec3> LaunchBullet::GetRotationVector3(const eng::Transform& thisTra, int deflectionType,
                                                   float deflection, int sum) {
  std::vector<Vec3> out;
  if (sum < 1) return out;
  out.reserve(sum);
  if (deflectionType == 1) {
    const float step = sum > 1 ? 2 * deflection / static_cast<float>(sum - 1) : 0.f;
    for (int k = 0; k < sum; ++k) out.push_back(Vec3{0, 0, Deg360(thisTra.eulerAngles().z) + k * step});
  } else {
    for (int k = 0; k < sum; ++k)
      out.push_back(Vec3{0, 0, Deg360(thisTra.eulerAngles().z) + eng::Random::Range(-deflection, deflection)});
  }
  return out;
}

int LaunchBullet::DrawAttack(int minAttack, int maxAttack) { return eng::Random::Range(minAttack, maxAttack); }

void LaunchBullet::PlayLaunchSound(const std::string& sound, float volume) {
  if (ZK_Music::instance) ZK_Music::instance->OnPlay_LaunchButtle(sound, volume);
}

namespace {

// One projectile: clone, activate, give it its kind and its own attack, hand it to its kind.
template <class Kind, class LaunchFn>
void LaunchOne(GameObject* bulletObj, Vec3 at, Vec3 euler, WeaponType kind, ShapeStyle shapeStyle, float bulletSpeed,
               int minAttack, int maxAttack, LaunchFn&& launch) {
  if (!bulletObj->GetComponent<Kind>()) {
    ReportMissingKind(bulletObj, KindName<Kind>());
    return;
  }
  GameObject* clone = GameObject::Instantiate(bulletObj, at, euler, nullptr);
  clone->SetActive(true);
  Kind* k = clone->GetComponent<Kind>();
  k->Init(kind, LaunchBullet::DrawAttack(minAttack, maxAttack), bulletSpeed, shapeStyle, false);
  launch(k);
}

}  // namespace

#define PS_PASS_ARGS                                                                                     \
  bulletObj, bulletNum, buttleSound, soundValue, shapeStyle, bulletSpeed, minAttack, maxAttack, deflectionType, \
      deflection, launchPos, endPos, parentTra

// Straight and bouncing shots: fanned or scattered around the launcher's heading, from its position.
template <class Kind>
static void LaunchDirect(LaunchBullet* self, WeaponType kind, PS_LAUNCH_ARGS) {
  if (!bulletObj) return;
  const std::vector<Vec3> rotations =
      LaunchBullet::GetRotationVector3(self->transform(), deflectionType, deflection, bulletNum);
  const Vec3 at = self->transform().position();
  for (int i = 0; i < bulletNum; ++i)
    LaunchOne<Kind>(bulletObj, at, rotations[i], kind, shapeStyle, bulletSpeed, minAttack, maxAttack,
                    [&](Kind* k) { k->OnLaunch(launchPos, parentTra); });
}

// Shots that fly to the target: each clone starts as a copy of the template, placement included.
template <class Kind>
static void LaunchTargeted(LaunchBullet*, WeaponType kind, PS_LAUNCH_ARGS) {
  if (!bulletObj) return;
  for (int i = 0; i < bulletNum; ++i)
    LaunchOne<Kind>(bulletObj, bulletObj->transform().position(), bulletObj->transform().eulerAngles(), kind,
                    shapeStyle, bulletSpeed, minAttack, maxAttack,
                    [&](Kind* k) { k->OnLaunch(launchPos, endPos, parentTra); });
}

template <class Kind>
static void LaunchSky(LaunchBullet*, WeaponType kind, PS_LAUNCH_ARGS) {
  weapon_field::ShowGunsight(endPos);
  if (!bulletObj) return;
  for (int i = 0; i < bulletNum; ++i)
    LaunchOne<Kind>(bulletObj, bulletObj->transform().position(), bulletObj->transform().eulerAngles(), kind,
                    shapeStyle, bulletSpeed, minAttack, maxAttack,
                    [&](Kind* k) { k->OnLaunch(launchPos, endPos, parentTra, deflection); });
}

static void LaunchNBomb(LaunchBullet*, WeaponType kind, PS_LAUNCH_ARGS) {
  if (!bulletObj) return;
  for (int i = 0; i < bulletNum; ++i)
    LaunchOne<NBomb_Bullet>(bulletObj, bulletObj->transform().position(), bulletObj->transform().eulerAngles(), kind,
                            shapeStyle, bulletSpeed, minAttack, maxAttack,
                            [&](NBomb_Bullet* k) { k->OnLaunch(launchPos, parentTra); });
}

void LaunchBullet::OnLaunchButtle_Firearm(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchDirect<Firearm_Bullet>(this, WeaponType::Firearm, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_BowArrow(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchDirect<BowArrow_Bullet>(this, WeaponType::BowArrow, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Rebound(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchDirect<Rebound_Bullet>(this, WeaponType::Rebound, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Shuriken(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchDirect<Shuriken_Bullet>(this, WeaponType::Shuriken, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Note(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchDirect<Note_Bullet>(this, WeaponType::Note, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Cannon(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchTargeted<Cannon_Bullet>(this, WeaponType::Cannon, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Hammer(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchTargeted<Hammer_Bullet>(this, WeaponType::Hammer, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_YoYo(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchTargeted<YoYo_Bullet>(this, WeaponType::YoYo, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Flame(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchTargeted<Flame_Bullet>(this, WeaponType::Flame, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Flash(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchTargeted<Flash_Bullet>(this, WeaponType::Flash, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_BlackHole(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchTargeted<BlackHole_Bullet>(this, WeaponType::BlackHole, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_AirSupport(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchSky<AirSupport_Bullet>(this, WeaponType::AirSupport, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_Aerolite(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchSky<Aerolite_Bullet>(this, WeaponType::Aerolite, PS_PASS_ARGS);
}
void LaunchBullet::OnLaunchButtle_NBomb(PS_LAUNCH_ARGS) {
  PlayLaunchSound(buttleSound, soundValue);
  LaunchNBomb(this, WeaponType::NBomb, PS_PASS_ARGS);
}
// The laser's pattern launches nothing and plays nothing.
void LaunchBullet::OnLaunchButtle_Lottomr(PS_LAUNCH_ARGS) {}
