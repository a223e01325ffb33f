#pragma once
// How a projectile ends: vanish, blast (effect, sound, vibration, debris), live on for a delay, or a
// delay and then the blast. Debris are further projectiles launched through the projectile's own
// LaunchBullet.
#include <memory>
#include <vector>

#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

class DestroyBullet : public eng::Component {
  ENG_COMPONENT(DestroyBullet)

 public:
  DestroyType destroyType = DestroyType::None;
  float delayTime = 0;
  eng::Ref<eng::GameObject> m_DelayAnim_Obj;  // shown while the delay runs
  bool isStartDelay = false;
  float time_delay = 0;
  eng::Ref<eng::GameObject> m_Blast_Effect_Obj;  // inactive until the blast
  std::shared_ptr<eng::SoundClip> m_Blast_Effect_AudioClip;
  float m_Blast_Effect_AudioClip_SoundValue = 1;
  float blastEffectTime = 0.5f;
  bool isCreateDebris = false;
  bool isRandomCreate = false;
  WeaponType debrisType = WeaponType::Firearm;
  ShapeStyle debrisShapeStyle = ShapeStyle::Circle;
  int minCreateNum = 0, maxCreateNum = 0;
  int debrisMinAttack = 0, debrisMaxAttack = 0;
  float debrisSpeed = 0;
  float debrisMoveScope = 1;
  std::vector<eng::Ref<eng::GameObject>> debrisObjs;  // debris templates
  eng::Vec3 debrisEndPos{};

  void OnEnable() override;
  void Update() override { OnDelayTime_Update(); }

  // The end request: starts the delay of Time and TimeBlast, ends at once otherwise.
  void IsDestroyBullet();
  // The kind's end step of the Bullet on this object.
  void OnDestroyBullet();
  // Starts the ending sequence of destroyType. Once an ending runs, further calls are ignored (a
  // projectile whose end step can repeat, such as a straight shot off screen, ends once).
  void OnDestroyBulletAnim(float _time);
  void OnDestroyBulletAnim_None(float _time);
  void OnDestroyBulletAnim_Blast(float _time);
  void OnDestroyBulletAnim_Time(float _time);
  void OnDestroyBulletAnim_TimeBlast(float _time);
  void OnDelayTime_Update();
  void OnCreateDebris();
  void OnLaunchDebris(eng::GameObject* debrisObj);
  // A one-shot sound on the projectile (nothing while sound is switched off).
  eng::Component* PlaySound(const std::shared_ptr<eng::SoundClip>& clip, float volume);

  bool IsEnding() const { return isEnding_; }

 private:
  eng::Co IOnDestroyBulletAnim_None(float _time);
  eng::Co IOnDestroyBulletAnim_Blast(float _time);
  eng::Co IOnDestroyBulletAnim_Time(float _time);
  eng::Co IOnDestroyBulletAnim_TimeBlast(float _time);
  void ShowDelayObj(bool on);
  void Remove();
  bool Begin();
  bool isEnding_ = false;
};
