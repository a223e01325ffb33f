#pragma once
// The weapon controller on the equipped weapon: it turns the player's touch into aiming and shots,
// keeps the magazine, the shot cool-down and the refill, feeds the HUD's reload bar and, for a
// time-limited weapon, spends its stored use time.
#include <string>

#include "config/config_records.h"
#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "weapons/weapon_kinds.h"
#include "weapons/weapon_view.h"

class LaunchBullet;

class WeaponController : public eng::Component {
  ENG_COMPONENT(WeaponController)

 public:
  eng::Ref<eng::GameObject> m_Muzzle_Anim_Obj;  // optional muzzle flash
  int id = 0;
  WeaponType weaponType = WeaponType::Firearm;
  int useType = 0;                    // WeaponData::kUseTimeLimited: its use time runs down
  eng::Ref<eng::GameObject> timeObj;  // the use-time label of a time-limited weapon
  float useTime = 0;                  // seconds left, as last read from the progress store
  float use_time = 0;                 // play time since the last whole second
  bool isTwoGuns = false;
  eng::Ref<eng::GameObject> m_Weapon_Sprite_Obj_Right, m_Weapon_Sprite_Obj_Left;  // default child 0 and 1
  int curWeapon = 0;                                      // the gun that fires next: 0 left, 1 right
  eng::Vec3 weaponMovePos_Right{}, weaponMovePos_Left{};  // recoil positions (local)
  WeaponData weaponData;
  eng::Vec3 startPos{};                         // the weapon's position when the touch began
  eng::Vec3 endPos{};                           // target point of the release-at-target style
  eng::Vec3 mousePos{};                         // the touch point now, z = 0
  eng::Ref<eng::GameObject> m_Bullet_Template;  // the weapon's own inactive projectile, cloned per shot
  eng::Ref<eng::GameObject> m_Launch_Pos_Obj_Right, m_Launch_Pos_Obj_Left;
  int bulletNum = 0;
  float launchInterval = 0;
  float refreshInterval = 0;
  eng::Ref<eng::Component> refillSound;  // the refill sound now playing
  int curBulletNum = 0;
  float launch_interval = 0;
  float refresh_interval = 0;
  float eulerAngles = 0;  // last aim angle
  bool isClickWeapon = false;

  // The aiming style of a kind (the kind table's).
  static AimingStyle AimStyle(WeaponType type);
  // The aim cone: angles (from the up axis, counter-clockwise) the weapon may turn to.
  static bool IsInAimCone(float angle) { return (angle >= 0 && angle <= 80) || (angle >= 280 && angle <= 360); }

  void Start() override;
  void Update() override { OnUpdate_Operate(); }
  void FixedUpdate() override;

  void Init(const WeaponData& _data);
  void OnDataInit();
  void OnBulletInit();
  void OnUpdate_Operate();
  void OnOperateHoldToFire();
  void OnOperateReleaseAtTarget();
  void OnOperateReleaseStraight();
  // Fires one shot when the magazine and the cool-down allow; true when it fired.
  bool TryLaunch();
  void OnLaunchBullet();
  // The shot of `type`, as its row of the kind table says: the step before launching, the log line,
  // the vibration, then the kind's pattern on this weapon's LaunchBullet (nothing without one).
  void Shoot(WeaponType type);
  void LaunchFirearm() { Shoot(WeaponType::Firearm); }
  void LaunchCannon() { Shoot(WeaponType::Cannon); }
  void LaunchBowArrow() { Shoot(WeaponType::BowArrow); }
  void LaunchHammer() { Shoot(WeaponType::Hammer); }
  void LaunchRebound() { Shoot(WeaponType::Rebound); }
  void LaunchShuriken() { Shoot(WeaponType::Shuriken); }
  void LaunchYoYo() { Shoot(WeaponType::YoYo); }
  void LaunchFlame() { Shoot(WeaponType::Flame); }
  void LaunchFlash() { Shoot(WeaponType::Flash); }
  void LaunchNote() { Shoot(WeaponType::Note); }
  void LaunchLottomr() { Shoot(WeaponType::Lottomr); }
  void LaunchBlackHole() { Shoot(WeaponType::BlackHole); }
  void LaunchAirSupport() { Shoot(WeaponType::AirSupport); }
  void LaunchNBomb() { Shoot(WeaponType::NBomb); }
  void LaunchAerolite() { Shoot(WeaponType::Aerolite); }
  void RefreshLaunchInterval();
  void OnCheckRefill();
  void OnUpdate_ShowUseTime();
  // The yo-yo is back: its gun picture shows again.
  void EndLaunch();

  // True while the play field refuses input (won, not playing, another screen on top, a challenge
  // not yet started, or no network when the network is required).
  static bool IsInputBlocked();

 private:
  // The two-gun firearm's turn: kicks the gun whose turn it is and gives its launch point
  // (`right`, the right launch point, for the right gun and a one-gun weapon).
  eng::Vec3 AlternateGuns(eng::Vec3 right);
  eng::Vec3 RightLaunchPos() const;
  void Recoil(const eng::Ref<eng::GameObject>& gun, eng::Vec3 recoilPos);
  void OnHint(AimingStyle style);
  // The steps the three styles share every frame: hint, touch-down on the aim line, aiming while
  // held. False when this touch does not aim the weapon.
  bool OnAim(AimingStyle style, weapon_view::Pointer& p);
  void ShowBulletProgress(float sum, float curNum);
  void ShowUseTimeText();
};
