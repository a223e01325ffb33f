#pragma once
// The projectile base: what every projectile kind shares. Its weapon kind, the attack budget that
// blocks draw on, the collider switches chosen by collider shape, gravity on or off, the screen-bounds
// check and the end hook each kind overrides.
#include <memory>
#include <string>

#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

class DestroyBullet;

class Bullet : public eng::Component {
  ENG_COMPONENT(Bullet)

 public:
  // The object whose collider the switches act on and whose scale is the collider size; the
  // projectile's own object when the template leaves it empty (filled in by Init).
  eng::Ref<eng::GameObject> m_Collider_Obj;
  WeaponType weaponType = WeaponType::Firearm;
  int attack = 0;            // remaining budget; never below 0
  float speed = 0;           // launch speed (a force for the force-driven kinds)
  bool isSimulated = false;  // gravity on
  ShapeStyle shapeStyle = ShapeStyle::Box;
  bool isTrigger = false;  // last trigger state asked for
  bool isCompute = true;   // deals damage; while false GetAttack reports 0

  // Hooks. OnSubAttack runs at the end of every SubAttack that spent something; OnDestroyBullet is
  // the kind's end step.
  virtual void OnSubAttack() {}
  virtual void OnSubAttack_2(int n) {}
  virtual void OnDestroyBullet() {}

  // Prepares a freshly cloned projectile: kind, attack, speed, collider shape, gravity; trigger on.
  void Init(WeaponType _weaponType, int _attack, float _speed, ShapeStyle _style, bool _isSimulated);

  WeaponType GetWeaponType() const { return weaponType; }
  void SetIsCompute(bool _isCompute) { isCompute = _isCompute; }
  bool GetIsCompute() const { return isCompute; }
  void SetAttack(int _attack) { attack = _attack; }
  int GetAttack() const { return isCompute ? attack : 0; }
  // Spends `_num` of the budget; a spent budget asks for the end.
  void SubAttack(int _num);
  void SetSpeed(float _speed) { speed = _speed; }
  float GetSpeed() const { return speed; }
  void SetIsSimulated(bool _isSimulated);
  bool GetIsSimulated() const { return isSimulated; }
  void SetShapeStyle(ShapeStyle _style) { shapeStyle = _style; }
  ShapeStyle GetShapeStyle() const { return shapeStyle; }
  void SetIsTrigger(bool _isTrigger);
  bool GetIsTrigger() const { return isTrigger; }
  void SetIsEnabled(bool _isEnabled);
  void SetColliderSize(float _size);
  void SetRange(float _range);
  // Screen-bounds check: beyond one unit outside the screen the kind's end step runs at once.
  void DestroyIfOffScreen();
  // The end request: the end behaviour decides (it may delay), else the kind's end step at once.
  void IsDestroyBullet();

  // The collider of the current shape on the collider object, if any.
  eng::Collider2D* ShapeCollider() const;
  eng::GameObject* ColliderObject() const;
  DestroyBullet* GetDestroyBullet() const;

 protected:
  // The kind's hand-over after its end step: the end behaviour's ending sequence, else removal.
  void EndBehaviour(float _time);
  // Removes the projectile object (once; a second call while it is going does nothing).
  void RemoveBullet();
};
