/*
 * Takes a projectile from the request to end through to its removal. A request either starts a
 * countdown ticked by Update or goes straight to the Bullet's own end step, which comes back
 * through OnDestroyBulletAnim to start the coroutine for destroyType. The coroutine waits, plays
 * the blast, throws debris where asked and removes the object last, since the sound source and the
 * debris launch both work from it. isStartDelay gates the countdown and isEnding_ lets one ending
 * through, so repeated requests do no harm.
 */
#include "weapons/destroy_bullet.h"

#include "config/engine_ports.h"
#include "config/game_config.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "progress/user_data.h"
#include "weapons/bullet.h"
#include "weapons/launch_bullet.h"
#include "weapons/weapon_field.h"

using eng::GameObject;
using eng::Vec3;

// Rewinds the countdown to the full delayTime, so a re-enabled projectile does not resume a
// half-spent one. isEnding_ is left alone: an ending already begun still blocks another.
void DestroyBullet::OnEnable() {
  time_delay = delayTime;
  isStartDelay = false;
  ShowDelayObj(false);
}

void DestroyBullet::ShowDelayObj(bool on) {
  if (m_DelayAnim_Obj) m_DelayAnim_Obj->SetActive(on);
}

void DestroyBullet::IsDestroyBullet() {
  if (destroyType == DestroyType::Time || destroyType == DestroyType::TimeBlast) {
    // A second request leaves the running countdown where it is.
    isStartDelay = true;
    ShowDelayObj(true);
  } else {
    OnDestroyBullet();
  }
}

void DestroyBullet::OnDestroyBullet() {
  if (Bullet* b = GetComponent<Bullet>()) b->OnDestroyBullet();
}

void DestroyBullet::OnDelayTime_Update() {
  if (!isStartDelay) return;
  // Tested before the subtraction, so the end comes on the call after the time is used up: with
  // delayTime 0.05 and frames of 0.02 s the value goes 0.03, 0.01, -0.01, and the fourth call ends
  // it. The flag drops first so that one countdown asks for one end step.
  if (time_delay <= 0) {
    isStartDelay = false;
    ShowDelayObj(false);
    if (destroyType == DestroyType::Time || destroyType == DestroyType::TimeBlast) OnDestroyBullet();
  } else {
    time_delay -= eng::Time::deltaTime();
  }
}

bool DestroyBullet::Begin() {
  if (isEnding_) return false;
  isEnding_ = true;
  return true;
}

void DestroyBullet::OnDestroyBulletAnim(float _time) {
  switch (destroyType) {
    case DestroyType::None: OnDestroyBulletAnim_None(_time); break;
    case DestroyType::Blast: OnDestroyBulletAnim_Blast(_time); break;
    case DestroyType::Time: OnDestroyBulletAnim_Time(_time); break;
    case DestroyType::TimeBlast: OnDestroyBulletAnim_TimeBlast(_time); break;
  }
}

void DestroyBullet::OnDestroyBulletAnim_None(float _time) {
  if (Begin()) StartCoroutine(IOnDestroyBulletAnim_None(_time));
}
void DestroyBullet::OnDestroyBulletAnim_Blast(float _time) {
  if (Begin()) StartCoroutine(IOnDestroyBulletAnim_Blast(_time));
}
void DestroyBullet::OnDestroyBulletAnim_Time(float _time) {
  if (Begin()) StartCoroutine(IOnDestroyBulletAnim_Time(_time));
}
void DestroyBullet::OnDestroyBulletAnim_TimeBlast(float _time) {
  if (Begin()) StartCoroutine(IOnDestroyBulletAnim_TimeBlast(_time));
}

void DestroyBullet::Remove() {
  if (!gameObject()->destroyed()) GameObject::Destroy(gameObject());
}

eng::Co DestroyBullet::IOnDestroyBulletAnim_None(float _time) {
  co_await eng::Wait(_time);
  Remove();
}

eng::Co DestroyBullet::IOnDestroyBulletAnim_Blast(float _time) {
  co_await eng::Wait(_time);
  // Sound and vibration depend on the effect object: without one the ending goes straight on to
  // the debris.
  if (m_Blast_Effect_Obj) {
    Vibration::PlayShakeType(0);
    m_Blast_Effect_Obj->SetActive(true);
    PlaySound(m_Blast_Effect_AudioClip, m_Blast_Effect_AudioClip_SoundValue);
    co_await eng::Wait(blastEffectTime);
  }
  if (isCreateDebris) {
    OnCreateDebris();
    co_await eng::Wait(0.5);
  }
  Remove();
}

eng::Co DestroyBullet::IOnDestroyBulletAnim_Time(float _time) {
  co_await eng::Wait(_time);
  isStartDelay = false;
  ShowDelayObj(false);
  Remove();
}

eng::Co DestroyBullet::IOnDestroyBulletAnim_TimeBlast(float _time) {
  co_await eng::Wait(_time);
  // The end step can arrive before the countdown has run out, as when one grenade sets off
  // another, so the countdown is stopped and its display hidden here too.
  isStartDelay = false;
  ShowDelayObj(false);
  if (m_Blast_Effect_Obj) {
    m_Blast_Effect_Obj->SetActive(true);
    PlaySound(m_Blast_Effect_AudioClip, m_Blast_Effect_AudioClip_SoundValue);
    co_await eng::Wait(blastEffectTime);
  }
  if (isCreateDebris) {
    OnCreateDebris();
    co_await eng::Wait(1.0);
  }
  Remove();
}

void DestroyBullet::OnCreateDebris() {
  if (!GetComponent<LaunchBullet>() || !isCreateDebris || debrisObjs.empty()) return;
  const float w = GameConfig::ScreenWidth, h = GameConfig::ScreenHeight;
  const Vec3 p = transform().position();
  if (p.x > w || p.x < -w || p.y > h || p.y < -h) return;
  if (isRandomCreate) {
    const int count = eng::Random::Range(minCreateNum, maxCreateNum);
    for (int i = 0; i < count; ++i) {
      // Each piece draws its own template, so one may repeat. The index stays valid because Range
      // leaves out its upper bound.
      const int pick = eng::Random::Range(0, static_cast<int>(debrisObjs.size()));
      OnLaunchDebris(debrisObjs[pick].get());
    }
  } else {
    // Copied first: a launch may reach back into this component.
    std::vector<eng::Ref<GameObject>> all = debrisObjs;
    for (auto& d : all) OnLaunchDebris(d.get());
  }
}

void DestroyBullet::OnLaunchDebris(GameObject* debrisObj) {
  LaunchBullet* lb = GetComponent<LaunchBullet>();
  if (!lb || !debrisObj) return;
  const Vec3 p = transform().position();
  // The target lies in a square around the projectile: at (2, 1) with debrisMoveScope 1, x falls
  // between 1 and 3 and y between 0 and 2.
  const float a = eng::Random::Range(-debrisMoveScope, debrisMoveScope);
  const float b = eng::Random::Range(-debrisMoveScope, debrisMoveScope);
  debrisEndPos = Vec3{p.x + a, p.y + b, 0};
  const Vec3 from{p.x, p.y, 0};
  // Meteors and values outside the kinds make no debris.
  const WeaponKind* kind = FindWeaponKind(debrisType);
  if (!kind || !kind->launchesDebris) return;
  lb->Launch(debrisType, {debrisObj, 1, "", 1.f, debrisShapeStyle, debrisSpeed, debrisMinAttack, debrisMaxAttack, 1,
                          0.f, from, debrisEndPos, weapon_field::BulletContainer(gameObject())});
}

eng::Component* DestroyBullet::PlaySound(const std::shared_ptr<eng::SoundClip>& clip, float volume) {
  if (!UserData::IsOpenSound()) return nullptr;
  return SoundPort::Current().StartSource(gameObject(), clip, volume, false);
}
