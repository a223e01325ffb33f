/*
 * Runs one player weapon from touch to shot, together with its magazine, its reload and the clock
 * of time-limited weapons. Init copies the weapon record, fills the magazine, and prepares the
 * launch points and a sleeping projectile template, so it has to come before aiming and firing.
 * OnUpdate_Operate turns the pointer into a heading and asks IsLaunchButtle for a shot; if a round
 * is ready, the method for the weapon's kind runs and Fire hands the record's numbers to
 * LaunchBullet. FixedUpdate counts down the same launch_interval and refresh_interval that gate
 * those shots, and reports them to the reload bar.
 */
#include "weapons/zk_weapon.h"

#include <charconv>
#include <cmath>

#include "config/static_data.h"
#include "config/zk_config.h"
#include "config/zk_music.h"
#include "game/play_links.h"
#include "game/zk_game.h"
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
  // std::from_chars accepts neither leading spaces nor a plus sign, so both are skipped by hand.
  // It also ignores the locale and stops at the first character that doesn't fit: " +0.55x" gives
  // 0.55.
  if (b < e && *b == '+') ++b;
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() ? v : 0.f;
}

// A sound source that still plays: present, and playing when it is the engine's audio source.
bool IsPlaying(const eng::Ref<eng::Component>& source) {
  if (!source) return false;
  auto* a = dynamic_cast<const eng::AudioSource*>(source.get());
  return !a || a->isPlaying();
}

GameObject* MakePoint(const char* name, GameObject* parent, Vec3 local) {
  GameObject* p = GameObject::Create(name, parent);
  p->transform().SetLocalPosition(local);
  p->SetActive(true);
  return p;
}

}  // namespace

// The number picks the OnOperate_ method and is also the key OnHint uses for its stored hint.
// Kinds not listed fall to 1, release at a target; -1 matches no method, so that weapon ignores
// touches.
int ZK_Weapon::AimStyle(WeaponType type) {
  switch (type) {
    case WeaponType::Firearm:
    case WeaponType::Note: return 0;
    case WeaponType::BowArrow:
    case WeaponType::Rebound: return 2;
    case WeaponType::Lottomr: return -1;
    default: return 1;
  }
}

// Read when OnDataInit runs, so a changed factor reaches this weapon at its next refill. A factor
// of 0.5 turns an interval of 0.4 into 0.2.
float ZK_Weapon::IntervalFactor() { return ZK_Game::instance ? ZK_Game::instance->weaponIntervalVar : 1.f; }

// -------------------------------------------------------------------------------------------- set-up

void ZK_Weapon::Init(const WeaponData& _data) {
  weaponData = _data;
  id = _data.id;
  weaponType = _data.GetWeaponType();
  useType = _data.useType;
  // Weapons of use type 3 run on a stored time budget, shown on a label above the weapon and spent
  // by OnUpdate_ShowUseTime.
  if (useType == 3) {
    useTime = static_cast<float>(UserData::GetWeaponUseTime(id));
    GameObject* label = ZK_Game::instance ? ZK_Game::instance->weaponUseTime_Tmpl.get() : nullptr;
    if (label) {
      timeObj = GameObject::Instantiate(label, gameObject());
      timeObj->transform().SetLocalPosition({0, 0.5f, 0});
      ShowUseTimeText();
    }
  }
  OnDataInit();

  const float p0 = ReadDecimal(_data.launchPos, 0), p1 = ReadDecimal(_data.launchPos, 1);
  if (isTwoGuns) {
    GameObject* right = m_Weapon_Sprite_Obj_Right ? m_Weapon_Sprite_Obj_Right.get() : gameObject()->GetChild(0);
    const float xR = right ? right->transform().localPosition().x : 0.f;
    if (!m_Launch_Pos_Obj_Right) m_Launch_Pos_Obj_Right = MakePoint("RightLaunch_Pos", gameObject(), {xR + p0, p1, 0});
    // The left point mirrors the right one around the weapon's centre; the left gun's own position
    // is not consulted. With the right gun at x = 0.3 and a record offset of (0.1, 0.5), the
    // points are (0.4, 0.5) and (-0.4, 0.5). Points that are already set are kept.
    if (!m_Launch_Pos_Obj_Left) m_Launch_Pos_Obj_Left = MakePoint("LeftLaunch_Pos", gameObject(), {-(xR + p0), p1, 0});
  } else if (!m_Launch_Pos_Obj_Right) {
    m_Launch_Pos_Obj_Right = MakePoint("RightLaunch_Pos", gameObject(), {p0, p1, 0});
  }
  OnBulletInit();
}

// Serves both the first fill and the end of a reload. The gap clock starts at 0 so the first shot
// can go at once, the reload clock starts full, and equal arguments show a full bar.
void ZK_Weapon::OnDataInit() {
  const float f = IntervalFactor();
  launch_interval = 0;
  launchInterval = f * static_cast<float>(weaponData.launchInterval);
  refresh_interval = refreshInterval = f * static_cast<float>(weaponData.refreshInterval);
  curBulletNum = bulletNum = weaponData.bulletNum;
  ShowBulletProgress(launchInterval, launchInterval);
}

void ZK_Weapon::OnBulletInit() {
  GameObject* tmpl = ZK_Config::LoadObj(weaponData.bulletUrl);
  if (!tmpl) return;
  // Made asleep, so that nothing of it wakes before a shot clones it.
  GameObject* b = GameObject::Instantiate(tmpl, transform().position(), transform().eulerAngles(), gameObject());
  b->SetActive(false);
  // With no local offset the template sits on the weapon and turns with it. Launches that copy the
  // template's placement therefore start from the weapon's current position and heading.
  b->transform().SetLocalPosition({0, 0, 0});
  b->transform().SetLocalEulerAngles({0, 0, 0});
  m_Bullet_Template = b;
}

void ZK_Weapon::Start() {
  // Unset gun pictures are taken from the children by position, 0 for the right and 1 for the
  // left, so the order of children matters.
  if (!m_Weapon_Sprite_Obj_Right) m_Weapon_Sprite_Obj_Right = gameObject()->GetChild(0);
  if (m_Weapon_Sprite_Obj_Right) {
    const Vec3 p = m_Weapon_Sprite_Obj_Right->transform().localPosition();
    // The recoil target lies 0.1 below the gun's resting place in the weapon's own coordinates: a
    // gun at (0.3, 0.2) kicks to (0.3, 0.1).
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

bool ZK_Weapon::IsInputBlocked() {
  // The network is checked before the game state, and this test applies when detectionNetwork is
  // 1.
  if (StaticData::detectionNetwork == 1 && !eng::Network::IsReachable()) return true;
  if (ZK_Game* g = ZK_Game::instance) {
    if (g->isSuccess || g->gameState != 0) return true;
    // In mode 2 the weapon stays idle until the challenge has started.
    if (g->m_mode_ID == 2 && !g->isStartChallenge) return true;
  }
  auto& mainTop = PlayLinks::Get().IsMainScreenTop;
  // An unset link does not block input, so the weapon also works without a main screen.
  if (mainTop && !mainTop()) return true;
  return false;
}

void ZK_Weapon::OnUpdate_Operate() {
  if (IsInputBlocked()) return;
  switch (AimStyle(weaponType)) {
    case 0: OnOperate_0(); break;
    case 1: OnOperate_1(); break;
    case 2: OnOperate_2(); break;
    default: break;
  }
}

void ZK_Weapon::OnHint(int style) {
  // OnAim calls this in each frame it runs, so the style is recorded as soon as its hint has been
  // asked for. Style 0 asks for prompt 1, styles 1 and 2 for prompt 2.
  if (StaticData::isPrompt != 1 || !UserData::IsPrompt(style)) return;
  if (auto& prompt = weapon_view::GetHud().OnPromptAnim) prompt(style == 0 ? 1 : 2);
  UserData::SetIsPrompt(style, 1);
}

// The part shared by all three aiming styles: reads the pointer into `p`, decides at the press
// whether the touch belongs to the weapon, and turns the weapon while the finger is held. False
// means the touch is not the weapon's and the caller must not act on `p`.
bool ZK_Weapon::OnAim(int style, weapon_view::Pointer& p) {
  OnHint(style);
  p = weapon_view::ReadPointer();
  if (p.down) {
    // Decided afresh at each press and then kept, because onInterface is meaningful in the press
    // frame alone.
    isClickWeapon = false;
    eng::Collider2D* hit = nullptr;
    if (gameObject()->scene()) hit = gameObject()->scene()->physics().OverlapPoint(p.world.xy());
    GameObject* aimLine = weapon_field::AimLine();
    // The touched collider is matched to the aim line by name, so any object with that name counts
    // as the weapon's touch area.
    if (hit && aimLine && hit->gameObject() && hit->gameObject()->name() == aimLine->name() && !p.onInterface)
      isClickWeapon = true;
    // This is the weapon's position, not the finger's, so the distance OnOperate_0 tests is how
    // far the finger is from the weapon.
    startPos = transform().position();
    if (style == 0)
      if (auto& kill = weapon_view::GetHud().OnKillPromptAnim) kill();
  }
  if (!isClickWeapon) return false;
  if (p.held) {
    mousePos = Vec3{p.world.x, p.world.y, 0};
    const Vec3 here = transform().position();
    // Like a slingshot: the weapon points away from the finger.
    const float a = ZK_Config::Angle_360(Vec3::up(), here - mousePos);
    eulerAngles = a;
    // Outside the cone the weapon keeps its last allowed heading and the sub-line stays as it was,
    // though eulerAngles still records the raw angle. Shots follow the transform, so they stay
    // inside the cone.
    if (IsInAimCone(a)) {
      transform().SetEulerAngles({0, 0, a});
      weapon_field::ShowSubline(a, Vec3::Distance(here, mousePos));
    }
  }
  return true;
}

void ZK_Weapon::OnOperate_0() {
  weapon_view::Pointer p;
  if (!OnAim(0, p)) return;
  // Asked for in each held frame; IsLaunchButtle turns that into a steady rate by refusing until
  // launchInterval has passed.
  if (p.held && Vec3::Distance(startPos, mousePos) >= StaticData::shootDistance) IsLaunchButtle();
  if (p.up) {
    weapon_field::HideGunsight();
    weapon_field::HideSubline();
  }
}

void ZK_Weapon::OnOperate_1() {
  weapon_view::Pointer p;
  if (!OnAim(1, p)) return;
  if (p.held) {
    const Vec3 here = transform().position();
    const float z = transform().eulerAngles().z;
    const float d = Vec3::Distance(here, mousePos);
    // The target lies along the weapon's heading, five times as far away as the finger. A z of 0
    // points up, hence the 90 degrees added for cos and sin: with the weapon at the origin, z = 0
    // and the finger 2 units away, the target is (0, 10, 0). A release without a held frame uses
    // the last value.
    endPos = here + Vec3{5 * d * std::cos((z + 90) * eng::kDeg2Rad), 5 * d * std::sin((z + 90) * eng::kDeg2Rad), 0};
  }
  if (p.up) {
    // Hiding first keeps the gunsight that the sky weapons and the bomb show when they fire.
    if (auto& kill = weapon_view::GetHud().OnKillPromptAnim) kill();
    weapon_field::HideGunsight();
    weapon_field::HideSubline();
    IsLaunchButtle();
    isClickWeapon = false;
  }
}

void ZK_Weapon::OnOperate_2() {
  weapon_view::Pointer p;
  // No target is worked out here: these shots take their direction from the weapon's rotation,
  // which OnAim has already set.
  if (!OnAim(2, p)) return;
  if (p.up) {
    if (auto& kill = weapon_view::GetHud().OnKillPromptAnim) kill();
    IsLaunchButtle();
    weapon_field::HideGunsight();
    weapon_field::HideSubline();
    isClickWeapon = false;
  }
}

// -------------------------------------------------------------------------------------------- shots

bool ZK_Weapon::IsLaunchButtle() {
  // The single gate for shots: there must be a round left and the gap since the last shot must be
  // over. A refused request changes nothing.
  if (curBulletNum <= 0 || launch_interval > 0) return false;
  // Taking the last round brings the count to 0, which stops the gap clock and lets
  // OnIsRefreshButtle start the reload.
  curBulletNum -= 1;
  launch_interval = launchInterval;
  OnLaunchButtle();
  return true;
}

void ZK_Weapon::OnLaunchButtle() {
  if (m_Muzzle_Anim_Obj && !m_Muzzle_Anim_Obj->activeSelf()) m_Muzzle_Anim_Obj->SetActive(true);
  // There is no default branch: a value outside the listed kinds launches nothing, although its
  // round is already spent.
  switch (weaponType) {
    case WeaponType::Firearm: OnLaunchButtle_Firearm(); break;
    case WeaponType::Cannon: OnLaunchButtle_Cannon(); break;
    case WeaponType::BowArrow: OnLaunchButtle_BowArrow(); break;
    case WeaponType::Hammer: OnLaunchButtle_Hammer(); break;
    case WeaponType::Rebound: OnLaunchButtle_Rebound(); break;
    case WeaponType::Shuriken: OnLaunchButtle_Shuriken(); break;
    case WeaponType::YoYo: OnLaunchButtle_YoYo(); break;
    case WeaponType::Flame: OnLaunchButtle_Flame(); break;
    case WeaponType::Flash: OnLaunchButtle_Flash(); break;
    case WeaponType::Note: OnLaunchButtle_Note(); break;
    case WeaponType::Lottomr: OnLaunchButtle_Lottomr(); break;
    case WeaponType::BlackHole: OnLaunchButtle_BlackHole(); break;
    case WeaponType::AirSupport: OnLaunchButtle_AirSupport(); break;
    case WeaponType::NBomb: OnLaunchButtle_NBomb(); break;
    case WeaponType::Aerolite: OnLaunchButtle_Aerolite(); break;
  }
}

Vec3 ZK_Weapon::RightLaunchPos() const {
  return m_Launch_Pos_Obj_Right ? m_Launch_Pos_Obj_Right->transform().position() : transform().position();
}

// `pattern` is the LaunchBullet method for the kind; everything else comes from the weapon record
// and the current aim. One round can launch several projectiles: an eachBulletNum of 3 sends three
// for a single step of curBulletNum.
void ZK_Weapon::Fire(Pattern pattern, Vec3 launchPos) {
  LaunchBullet* lb = GetComponent<LaunchBullet>();
  if (!lb) return;
  const WeaponData& d = weaponData;
  (lb->*pattern)(m_Bullet_Template.get(), d.eachBulletNum, d.launchButtleSound, static_cast<float>(d.launchVolume),
                 d.GetShapeStyle(), static_cast<float>(d.bulletSpeed), d.minAttack, d.maxAttack, d.deflectionType,
                 static_cast<float>(d.deflection), launchPos, endPos, weapon_field::BulletContainer(gameObject()));
}

void ZK_Weapon::Recoil(const eng::Ref<GameObject>& gun, Vec3 recoilPos) {
  if (!gun) return;
  // A kick still running snaps back first, so quick shots never walk the gun away.
  eng::Tweens::Kill(&gun->transform(), true);
  // Two yoyo loops of 0.05 seconds go down and back, so the gun is at rest again after 0.1
  // seconds.
  eng::Tweens::DOLocalMove(gun->transform(), recoilPos, 0.05f)
      .SetEase(eng::Ease::OutFlash)
      .SetLoops(2, eng::LoopType::Yoyo);
}

void ZK_Weapon::OnLaunchButtle_Firearm() {
  if (!GetComponent<LaunchBullet>()) return;
  // The right launch point is the default, also for the left gun when it has no point of its own.
  Vec3 from = RightLaunchPos();
  if (!isTwoGuns) {
    Recoil(m_Weapon_Sprite_Obj_Right, weaponMovePos_Right);
  } else if (curWeapon == 1) {
    Recoil(m_Weapon_Sprite_Obj_Right, weaponMovePos_Right);
    curWeapon = 0;
  } else {
    Recoil(m_Weapon_Sprite_Obj_Left, weaponMovePos_Left);
    if (m_Launch_Pos_Obj_Left) from = m_Launch_Pos_Obj_Left->transform().position();
    curWeapon = 1;
  }
  eng::Log::Write("--------  发射 子弹");
  ZK_Config::PlayShakeType(2);
  Fire(&LaunchBullet::OnLaunchButtle_Firearm, from);
}

// Writes one shot method per kind, whose name must match a LaunchBullet method. `extra` runs
// before the log line and the launch, with (void)0 standing for no extra step, and a negative
// `haptic` means no vibration.
#define PS_SHOT(Kind, line, haptic, extra)                  \
  void ZK_Weapon::OnLaunchButtle_##Kind() {                 \
    if (!GetComponent<LaunchBullet>()) return;              \
    extra;                                                  \
    eng::Log::Write(line);                                  \
    if ((haptic) >= 0) ZK_Config::PlayShakeType(haptic);    \
    Fire(&LaunchBullet::OnLaunchButtle_##Kind, RightLaunchPos()); \
  }

// Firearm is absent because it needs the gun-switching method above. YoYo hides the gun's picture
// as it fires, and EndLaunch brings it back.
PS_SHOT(Cannon, "--------  发射 手雷", -1, (void)0)
PS_SHOT(BowArrow, "--------  发射 弓箭", 2, (void)0)
PS_SHOT(Hammer, "--------  发射 锤子", -1, (void)0)
PS_SHOT(Rebound, "--------  发射 会反弹的子弹", -1, (void)0)
PS_SHOT(Shuriken, "--------  发射 回旋镖", 2, (void)0)
PS_SHOT(YoYo, "--------  发射 溜溜球", -1, if (m_Weapon_Sprite_Obj_Right) m_Weapon_Sprite_Obj_Right->SetActive(false))
PS_SHOT(Flame, "--------  发射 火焰球", -1, (void)0)
PS_SHOT(Flash, "--------  发射 闪电", -1, (void)0)
PS_SHOT(Note, "--------  发射 音符", 2, (void)0)
PS_SHOT(Lottomr, "--------  发射 激光", -1, (void)0)
PS_SHOT(BlackHole, "--------  发射 黑洞", -1, (void)0)
PS_SHOT(AirSupport, "--------  发射 空中支援", 1, (void)0)
PS_SHOT(NBomb, "--------  发射 核弹", -1, (void)0)
PS_SHOT(Aerolite, "--------  发射 陨石", -1, (void)0)
#undef PS_SHOT

void ZK_Weapon::EndLaunch() {
  // Undoes the hiding done by the YoYo shot; a refill does not, so the picture stays hidden until
  // this is called.
  if (weaponType == WeaponType::YoYo && m_Weapon_Sprite_Obj_Right) m_Weapon_Sprite_Obj_Right->SetActive(true);
}

// ------------------------------------------------------------------------------ physics-step clocks

void ZK_Weapon::FixedUpdate() {
  if (gameObject()->destroyed()) return;
  RefreshLaunchInterval();
  OnIsRefreshButtle();
  // Runs last because it may ask the game to switch to another weapon.
  OnUpdate_ShowUseTime();
}

void ZK_Weapon::RefreshLaunchInterval() {
  // With an empty magazine the gap clock stands still and the reload alone drives the bar;
  // OnDataInit later clears what was left of the gap.
  if (curBulletNum < 1 || launch_interval <= 0) return;
  launch_interval -= eng::Time::fixedDeltaTime();
  // The bar fills as the gap runs out: with an interval of 0.5 and 0.2 left it shows 0.3 of 0.5.
  // The last step can pass zero, so the value may slightly exceed the full amount.
  ShowBulletProgress(launchInterval, launchInterval - launch_interval);
}

void ZK_Weapon::OnIsRefreshButtle() {
  if (curBulletNum > 0) return;
  // Tested before counting down, so the refill happens on the physics step after the clock reaches
  // zero. The reload sound is cut off there if it is still playing.
  if (refresh_interval <= 0) {
    OnDataInit();
    if (IsPlaying(RefreshButtleSound)) eng::Component::Destroy(RefreshButtleSound.get());
    RefreshButtleSound = nullptr;
    return;
  }
  // A sound that ends before the reload does is started again, so it repeats until the refill.
  if (!IsPlaying(RefreshButtleSound) && ZK_Music::instance)
    RefreshButtleSound = ZK_Music::instance->OnPlay_LaunchButtle(weaponData.refreshButtleSound, 1.f);
  refresh_interval -= eng::Time::fixedDeltaTime();
  ShowBulletProgress(refreshInterval, refreshInterval - refresh_interval);
}

void ZK_Weapon::OnUpdate_ShowUseTime() {
  if (useType != 3) return;
  // Steps are gathered into whole seconds and the stored budget drops by 1 for each, whether or
  // not the weapon fires. At a step of 0.02 that is about every 50 steps.
  use_time += eng::Time::fixedDeltaTime();
  if (use_time < 1.f) return;
  use_time = 0;
  UserData::SubWeaponUseTime(id, 1);
  // Read back from the store, so the label and the end test use the saved value rather than a
  // separate count.
  useTime = static_cast<float>(UserData::GetWeaponUseTime(id));
  ShowUseTimeText();
  // When the budget is spent the game goes back to the starting weapon.
  if (useTime <= 0 && ZK_Game::instance) ZK_Game::instance->OnChangeWeapon(StaticData::startWeaponID);
}

void ZK_Weapon::ShowUseTimeText() {
  if (!timeObj) return;
  GameObject* c0 = timeObj->GetChild(0);
  // The text sits two levels down, in the first child of the label's first child; a label built
  // differently is left unchanged.
  GameObject* text = c0 ? c0->GetChild(0) : nullptr;
  if (text && PlayLinks::Get().SetText) PlayLinks::Get().SetText(text, ZK_Config::GetTimeText_Hour(useTime));
}

// Shared by the shot gap and the reload: `sum` is the full length and `curNum` the part already
// elapsed. Without a listening HUD nothing happens.
void ZK_Weapon::ShowBulletProgress(float sum, float curNum) {
  if (auto& show = weapon_view::GetHud().OnShow_BulletProgress) show(0, sum, curNum);
}
