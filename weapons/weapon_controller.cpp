/*
 * Runs the equipped weapon on two clocks: the frame update reads the pointer, aims and calls
 * TryLaunch, while the physics step counts down the cool-down, the refill and the stored use time.
 * The two meet in curBulletNum and launch_interval: a shot takes a round and arms the cool-down,
 * and an empty magazine starts the refill. A finished refill goes back through OnDataInit, which
 * resets the counters. Init has to come before the first shot, because it copies the record and
 * makes the launch points and the projectile template that Shoot hands to LaunchBullet.
 */
#include "weapons/weapon_controller.h"

#include <charconv>
#include <cmath>

#include "config/static_data.h"
#include "config/game_config.h"
#include "config/music_player.h"
#include "game/play_links.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/network.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "progress/user_data.h"
#include "weapons/launch_bullet.h"
#include "weapons/weapon_field.h"
#include "weapons/weapon_view.h"

using eng::GameObject;
using eng::Vec3;

namespace {

// A decimal text of the weapon record ("0.55"); 0 when it is missing or not a number.
float ReadDecimal(const std::vector<std::string>& list, size_t index) {
  if (index >= list.size()) return 0.f;
  const std::string& s = list[index];
  float v = 0.f;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  while (b < e && *b == ' ') ++b;
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over by
  // hand. Text after the number is ignored: "0.5x" reads as 0.5.
  if (b < e && *b == '+') ++b;
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() ? v : 0.f;
}

// A sound source that still plays: present, and playing when it is the engine's audio source.
bool IsPlaying(const eng::Ref<eng::Component>& source) {
  if (!source) return false;
  auto* a = dynamic_cast<const eng::AudioSource*>(source.get());
  // A source of another component type cannot be asked, so it counts as playing for as long as it
  // exists; otherwise OnCheckRefill would start the refill sound again on every step.
  return !a || a->isPlaying();
}

GameObject* MakePoint(const char* name, GameObject* parent, Vec3 local) {
  GameObject* p = GameObject::Create(name, parent);
  p->transform().SetLocalPosition(local);
  p->SetActive(true);
  return p;
}

}  // namespace

AimingStyle WeaponController::AimStyle(WeaponType type) {
  const WeaponKind* kind = FindWeaponKind(type);
  return kind ? kind->aim : AimingStyle::None;
}

// -------------------------------------------------------------------------------------------- set-up

void WeaponController::Init(const WeaponData& _data) {
  weaponData = _data;
  id = _data.id;
  weaponType = _data.GetWeaponType();
  useType = _data.useType;
  if (_data.IsTimeLimited()) {
    useTime = static_cast<float>(UserData::GetWeaponUseTime(id));
    if (GameObject* label = weapon_field::UseTimeLabelTemplate()) {
      timeObj = GameObject::Instantiate(label, gameObject());
      timeObj->transform().SetLocalPosition({0, 0.5f, 0});
      ShowUseTimeText();
    }
  }
  OnDataInit();

  const float p0 = ReadDecimal(_data.launchPos, 0), p1 = ReadDecimal(_data.launchPos, 1);
  if (isTwoGuns) {
    // Start may not have filled in the right gun yet, so child 0 stands in for it here too.
    GameObject* right = m_Weapon_Sprite_Obj_Right ? m_Weapon_Sprite_Obj_Right.get() : gameObject()->GetChild(0);
    const float xR = right ? right->transform().localPosition().x : 0.f;
    // The record's x offset counts from the gun, not from the weapon's centre, and is mirrored for
    // the left: a right gun at x = 0.3 with offset 0.1 gives launch points at 0.4 and -0.4. Points
    // that already exist are kept.
    if (!m_Launch_Pos_Obj_Right) m_Launch_Pos_Obj_Right = MakePoint("RightLaunch_Pos", gameObject(), {xR + p0, p1, 0});
    if (!m_Launch_Pos_Obj_Left) m_Launch_Pos_Obj_Left = MakePoint("LeftLaunch_Pos", gameObject(), {-(xR + p0), p1, 0});
  } else if (!m_Launch_Pos_Obj_Right) {
    m_Launch_Pos_Obj_Right = MakePoint("RightLaunch_Pos", gameObject(), {p0, p1, 0});
  }
  OnBulletInit();
}

void WeaponController::OnDataInit() {
  // This runs at set-up and again after each refill, so a changed interval factor takes effect
  // with the next full magazine, not in the middle of one.
  const float f = weapon_field::IntervalFactor();
  launch_interval = 0;
  launchInterval = f * static_cast<float>(weaponData.launchInterval);
  refresh_interval = refreshInterval = f * static_cast<float>(weaponData.refreshInterval);
  curBulletNum = bulletNum = weaponData.bulletNum;
  // Equal values report the bar as complete, since the new magazine can fire at once.
  ShowBulletProgress(launchInterval, launchInterval);
}

void WeaponController::OnBulletInit() {
  GameObject* tmpl = GameAssets::LoadObj(weaponData.bulletUrl);
  if (!tmpl) return;
  // Made asleep, so that nothing of it wakes before a shot clones it.
  GameObject* b = GameObject::Instantiate(tmpl, transform().position(), transform().eulerAngles(), gameObject());
  b->SetActive(false);
  b->transform().SetLocalPosition({0, 0, 0});
  b->transform().SetLocalEulerAngles({0, 0, 0});
  m_Bullet_Template = b;
}

void WeaponController::Start() {
  if (!m_Weapon_Sprite_Obj_Right) m_Weapon_Sprite_Obj_Right = gameObject()->GetChild(0);
  if (m_Weapon_Sprite_Obj_Right) {
    const Vec3 p = m_Weapon_Sprite_Obj_Right->transform().localPosition();
    // The recoil target lies 0.1 below the gun's rest position in local space. It is worked out
    // once, while the gun is at rest, so that later kicks share the same end point.
    weaponMovePos_Right = Vec3{p.x, p.y - 0.1f, 0};
  }
  if (isTwoGuns) {
    if (!m_Weapon_Sprite_Obj_Left) m_Weapon_Sprite_Obj_Left = gameObject()->GetChild(1);
    if (m_Weapon_Sprite_Obj_Left) {
      const Vec3 p = m_Weapon_Sprite_Obj_Left->transform().localPosition();
      weaponMovePos_Left = Vec3{p.x, p.y - 0.1f, 0};
    }
  }
  if (m_Muzzle_Anim_Obj) m_Muzzle_Anim_Obj->SetActive(false);
}

// -------------------------------------------------------------------------------------------- input

bool WeaponController::IsInputBlocked() {
  if (StaticData::detectionNetwork == 1 && !eng::Network::IsReachable()) return true;
  if (weapon_field::IsPlayHalted()) return true;
  // A hook that was not set does not block input; only one that answers false does.
  auto& mainTop = PlayLinks::Get().IsMainScreenTop;
  if (mainTop && !mainTop()) return true;
  return false;
}

void WeaponController::OnUpdate_Operate() {
  if (IsInputBlocked()) return;
  switch (AimStyle(weaponType)) {
    case AimingStyle::HoldToFire: OnOperateHoldToFire(); break;
    case AimingStyle::ReleaseAtTarget: OnOperateReleaseAtTarget(); break;
    case AimingStyle::ReleaseStraight: OnOperateReleaseStraight(); break;
    case AimingStyle::None: break;
  }
}

void WeaponController::OnHint(AimingStyle style) {
  // Each style's hint is stored under the style's number; the hand prompt has one look for holding
  // (1) and one for releasing (2).
  const int stored = static_cast<int>(style);
  if (StaticData::isPrompt != 1 || !UserData::IsPrompt(stored)) return;
  if (auto& prompt = WeaponLinks::Get().OnPromptAnim) prompt(style == AimingStyle::HoldToFire ? 1 : 2);
  UserData::SetIsPrompt(stored, 1);
}

bool WeaponController::OnAim(AimingStyle style, weapon_view::Pointer& p) {
  OnHint(style);
  p = weapon_view::ReadPointer();
  if (p.down) {
    // Each touch-down decides anew whether this touch aims. Later frames rely on the flag alone,
    // so the finger may leave the aim line once it has started there.
    isClickWeapon = false;
    eng::Collider2D* hit = nullptr;
    if (gameObject()->scene()) hit = gameObject()->scene()->physics().OverlapPoint(p.world.xy());
    GameObject* aimLine = weapon_field::AimLine();
    if (hit && aimLine && hit->gameObject() && hit->gameObject()->name() == aimLine->name() && !p.onInterface)
      isClickWeapon = true;
    startPos = transform().position();
    // Holding dismisses the hand prompt at touch-down, wherever the finger lands; the two release
    // styles dismiss it when the aiming finger lifts.
    if (style == AimingStyle::HoldToFire)
      if (auto& kill = WeaponLinks::Get().OnKillPromptAnim) kill();
  }
  if (!isClickWeapon) return false;
  if (p.held) {
    mousePos = Vec3{p.world.x, p.world.y, 0};
    const Vec3 here = transform().position();
    // Like a slingshot: the weapon points away from the finger.
    const float a = NumberForms::Angle360(Vec3::up(), here - mousePos);
    eulerAngles = a;
    // A finger one unit right of and one below the weapon gives 45, which is allowed; one level
    // with it on the left gives 270, which is refused. When refused, the weapon and the line keep
    // their last valid direction, although eulerAngles still records the new angle.
    if (IsInAimCone(a)) {
      transform().SetEulerAngles({0, 0, a});
      weapon_field::ShowSubline(a, Vec3::Distance(here, mousePos));
    }
  }
  return true;
}

void WeaponController::OnOperateHoldToFire() {
  weapon_view::Pointer p;
  if (!OnAim(AimingStyle::HoldToFire, p)) return;
  // This asks for a shot on every held frame and leaves the spacing to the cool-down in TryLaunch.
  // The pull is measured from where the weapon stood at touch-down.
  if (p.held && Vec3::Distance(startPos, mousePos) >= StaticData::shootDistance) TryLaunch();
  if (p.up) {
    weapon_field::HideGunsight();
    weapon_field::HideSubline();
  }
}

void WeaponController::OnOperateReleaseAtTarget() {
  weapon_view::Pointer p;
  if (!OnAim(AimingStyle::ReleaseAtTarget, p)) return;
  if (p.held) {
    const Vec3 here = transform().position();
    // The angle comes from the weapon, not the finger, so the target stays within the aim cone
    // even when the finger has left it. Only the distance follows the finger.
    const float z = transform().eulerAngles().z;
    const float d = Vec3::Distance(here, mousePos);
    // Rotation 0 means up, while cosine and sine count from the x axis, hence the added 90. With z
    // = 0 and d = 2 the target lies 10 units straight above the weapon.
    endPos = here +
             Vec3{5 * d * eng::det::Cos((z + 90) * eng::kDeg2Rad), 5 * d * eng::det::Sin((z + 90) * eng::kDeg2Rad), 0};
  }
  if (p.up) {
    // Hiding first keeps the gunsight that the sky weapons and the bomb show when they fire.
    if (auto& kill = WeaponLinks::Get().OnKillPromptAnim) kill();
    weapon_field::HideGunsight();
    weapon_field::HideSubline();
    TryLaunch();
    isClickWeapon = false;
  }
}

void WeaponController::OnOperateReleaseStraight() {
  weapon_view::Pointer p;
  if (!OnAim(AimingStyle::ReleaseStraight, p)) return;
  if (p.up) {
    if (auto& kill = WeaponLinks::Get().OnKillPromptAnim) kill();
    TryLaunch();
    weapon_field::HideGunsight();
    weapon_field::HideSubline();
    isClickWeapon = false;
  }
}

// -------------------------------------------------------------------------------------------- shots

bool WeaponController::TryLaunch() {
  // With three rounds, the third shot brings the count to 0. That stops the cool-down clock and
  // lets the refill start on the next physics step; OnDataInit later clears the cool-down left
  // over.
  if (curBulletNum <= 0 || launch_interval > 0) return false;
  curBulletNum -= 1;
  launch_interval = launchInterval;
  OnLaunchBullet();
  return true;
}

void WeaponController::OnLaunchBullet() {
  if (m_Muzzle_Anim_Obj && !m_Muzzle_Anim_Obj->activeSelf()) m_Muzzle_Anim_Obj->SetActive(true);
  Shoot(weaponType);
}

Vec3 WeaponController::RightLaunchPos() const {
  return m_Launch_Pos_Obj_Right ? m_Launch_Pos_Obj_Right->transform().position() : transform().position();
}

void WeaponController::Recoil(const eng::Ref<GameObject>& gun, Vec3 recoilPos) {
  if (!gun) return;
  // A kick still running snaps back first, so quick shots never walk the gun away.
  eng::Tweens::Kill(&gun->transform(), true);
  // Two Yoyo loops of 0.05 s carry the gun to recoilPos and back, so it is at rest again after 0.1
  // s.
  eng::Tweens::DOLocalMove(gun->transform(), recoilPos, 0.05f)
      .SetEase(eng::Ease::OutFlash)
      .SetLoops(2, eng::LoopType::Yoyo);
}

Vec3 WeaponController::AlternateGuns(Vec3 right) {
  // A one-gun weapon whose row asks for this step just kicks its right gun and leaves curWeapon
  // alone.
  if (!isTwoGuns) {
    Recoil(m_Weapon_Sprite_Obj_Right, weaponMovePos_Right);
  } else if (curWeapon == 1) {
    Recoil(m_Weapon_Sprite_Obj_Right, weaponMovePos_Right);
    curWeapon = 0;
  } else {
    // curWeapon starts at 0, so the left gun opens and the two then take turns. Without a left
    // launch point, its shot leaves from the right one.
    Recoil(m_Weapon_Sprite_Obj_Left, weaponMovePos_Left);
    if (m_Launch_Pos_Obj_Left) right = m_Launch_Pos_Obj_Left->transform().position();
    curWeapon = 1;
  }
  return right;
}

void WeaponController::Shoot(WeaponType type) {
  LaunchBullet* lb = GetComponent<LaunchBullet>();
  const WeaponKind* kind = FindWeaponKind(type);
  if (!lb || !kind) return;
  Vec3 from = RightLaunchPos();
  // AlternateGuns also kicks the gun and passes the turn on, so it must run exactly once per shot.
  if (kind->step == ShotStep::AlternateGuns) from = AlternateGuns(from);
  // The gun stays hidden after the shot until EndLaunch shows it again, which it does for the
  // yo-yo only.
  if (kind->step == ShotStep::HideRightGun && m_Weapon_Sprite_Obj_Right) m_Weapon_Sprite_Obj_Right->SetActive(false);
  eng::Log::Write(kind->logLine);
  if (kind->haptic) kind->haptic();
  const WeaponData& d = weaponData;
  // The arguments are matched by position, so their order must follow LaunchArgs. endPos is
  // updated only by the release-at-target style; the other styles pass whatever it last held.
  lb->Launch(type, {m_Bullet_Template.get(), d.eachBulletNum, d.launchBulletSound, static_cast<float>(d.launchVolume),
                    d.GetShapeStyle(), static_cast<float>(d.bulletSpeed), d.minAttack, d.maxAttack, d.deflectionType,
                    static_cast<float>(d.deflection), from, endPos, weapon_field::BulletContainer(gameObject())});
}

void WeaponController::EndLaunch() {
  if (weaponType == WeaponType::YoYo && m_Weapon_Sprite_Obj_Right) m_Weapon_Sprite_Obj_Right->SetActive(true);
}

// ------------------------------------------------------------------------------ physics-step clocks

void WeaponController::FixedUpdate() {
  if (gameObject()->destroyed()) return;
  // The cool-down needs a round in the magazine and the refill needs an empty one, so at most one
  // of these two clocks counts down in a step. The use-time clock runs beside either.
  RefreshLaunchInterval();
  OnCheckRefill();
  OnUpdate_ShowUseTime();
}

void WeaponController::RefreshLaunchInterval() {
  if (curBulletNum < 1 || launch_interval <= 0) return;
  launch_interval -= eng::Time::fixedDeltaTime();
  // The bar gets the time elapsed, not the time left: an interval of 0.5 with 0.2 remaining
  // reports 0.3 of 0.5. The last step may run slightly past the full value.
  ShowBulletProgress(launchInterval, launchInterval - launch_interval);
}

void WeaponController::OnCheckRefill() {
  if (curBulletNum > 0) return;
  // Testing before counting down puts the reload on the step after the time runs out, and
  // returning here keeps the sound from being started again. An interval of 0 reloads at once and
  // silently.
  if (refresh_interval <= 0) {
    OnDataInit();
    if (IsPlaying(refillSound)) eng::Component::Destroy(refillSound.get());
    refillSound = nullptr;
    return;
  }
  // A sound shorter than the refill is started again when it ends, so it repeats until the
  // magazine is full.
  if (!IsPlaying(refillSound) && MusicPlayer::instance)
    refillSound = MusicPlayer::instance->PlayLaunchSound(weaponData.refreshBulletSound, 1.f);
  refresh_interval -= eng::Time::fixedDeltaTime();
  ShowBulletProgress(refreshInterval, refreshInterval - refresh_interval);
}

void WeaponController::OnUpdate_ShowUseTime() {
  if (useType != WeaponData::kUseTimeLimited) return;
  use_time += eng::Time::fixedDeltaTime();
  // Steps are gathered into whole seconds, so the progress store is written about once a second
  // instead of on every physics step.
  if (use_time < 1.f) return;
  use_time = 0;
  UserData::SubWeaponUseTime(id, 1);
  useTime = static_cast<float>(UserData::GetWeaponUseTime(id));
  ShowUseTimeText();
  // This puts another weapon in place of this one, so nothing that relies on being equipped may
  // follow it.
  if (useTime <= 0) weapon_field::ChangeWeapon(StaticData::startWeaponID);
}

void WeaponController::ShowUseTimeText() {
  if (!timeObj) return;
  GameObject* c0 = timeObj->GetChild(0);
  // The text sits two levels down, as the first child of the label's first child. If either level
  // is missing, the label is left as it is.
  GameObject* text = c0 ? c0->GetChild(0) : nullptr;
  if (text && PlayLinks::Get().SetText) PlayLinks::Get().SetText(text, TimeTexts::GetTimeText_Hour(useTime));
}

void WeaponController::ShowBulletProgress(float sum, float curNum) {
  if (auto& show = WeaponLinks::Get().OnShow_BulletProgress) show(0, sum, curNum);
}
