/*
 * Holds the behaviour projectiles share: set-up, the attack budget, access to the collider, and
 * the way a projectile ends. Init must run first, since it sets the shape by which the collider is
 * found. A spent budget or a landing goes through IsDestroyBullet to the DestroyBullet component,
 * or straight to OnDestroyBullet without one; the subclass then finishes with EndBehaviour, which
 * leads to removal.
 */
#include "weapons/bullet.h"

#include <algorithm>

#include "config/static_data.h"
#include "config/game_config.h"
#include "weapons/destroy_bullet.h"

using eng::GameObject;

void Bullet::Init(WeaponType _weaponType, int _attack, float _speed, ShapeStyle _style, bool _isSimulated) {
  weaponType = _weaponType;
  if (!m_Collider_Obj) m_Collider_Obj = gameObject();
  // Blocks know a projectile by its tag; its children (pictures, blast effect) carry it too.
  const int layer = eng::Layers::NameToLayer(StaticData::Bullet);
  gameObject()->SetTag(StaticData::Bullet);
  gameObject()->SetLayer(layer);
  for (int i = 0; i < gameObject()->childCount(); ++i) {
    GameObject* child = gameObject()->GetChild(i);
    child->SetTag(StaticData::Bullet);
    child->SetLayer(layer);
  }
  attack = _attack;
  speed = _speed;
  SetIsSimulated(_isSimulated);
  // Must be set before SetIsTrigger, which finds the collider by this shape.
  shapeStyle = _style;
  isCompute = true;
  SetIsTrigger(true);
}

void Bullet::SubAttack(int _num) {
  // A spent projectile ignores further hits, so it is not ended twice. With attack 3, a hit of 2
  // leaves 1; the next gives -1, is stored as 0 and ends it.
  if (attack == 0) return;
  const int d = attack - _num;
  attack = std::max(d, 0);
  if (d <= 0) IsDestroyBullet();
  OnSubAttack();
}

void Bullet::IsDestroyBullet() {
  if (DestroyBullet* db = GetDestroyBullet())
    db->IsDestroyBullet();
  else
    OnDestroyBullet();
}

void Bullet::SetIsSimulated(bool _isSimulated) {
  isSimulated = _isSimulated;
  // Only gravity is switched; the body itself stays active.
  if (auto* rb = GetComponent<eng::Rigidbody2D>()) rb->SetGravityScale(_isSimulated ? 1.f : 0.f);
}

GameObject* Bullet::ColliderObject() const { return m_Collider_Obj ? m_Collider_Obj.get() : gameObject(); }

// Null when the shape is None or the object lacks that collider; the setters below then skip the
// collider.
eng::Collider2D* Bullet::ShapeCollider() const {
  GameObject* obj = ColliderObject();
  if (!obj) return nullptr;
  switch (shapeStyle) {
    case ShapeStyle::Box: return obj->GetComponent<eng::BoxCollider2D>();
    case ShapeStyle::Circle: return obj->GetComponent<eng::CircleCollider2D>();
    case ShapeStyle::Polygon: return obj->GetComponent<eng::PolygonCollider2D>();
    case ShapeStyle::None: break;
  }
  return nullptr;
}

DestroyBullet* Bullet::GetDestroyBullet() const { return GetComponent<DestroyBullet>(); }

void Bullet::SetIsTrigger(bool _isTrigger) {
  isTrigger = _isTrigger;
  if (eng::Collider2D* c = ShapeCollider()) c->SetIsTrigger(_isTrigger);
}

void Bullet::SetIsEnabled(bool _isEnabled) {
  if (eng::Collider2D* c = ShapeCollider()) c->SetEnabled(_isEnabled);
}

void Bullet::SetColliderSize(float _size) {
  GameObject* obj = ColliderObject();
  // Scaling the projectile's own object would resize its picture too, so only a separate collider
  // object is scaled.
  if (!obj || obj == gameObject()) return;
  obj->transform().SetLocalScale(_size);
}

// The range is a circle's radius but a box's width and height; other shapes are left alone.
void Bullet::SetRange(float _range) {
  GameObject* obj = ColliderObject();
  if (!obj) return;
  if (shapeStyle == ShapeStyle::Circle) {
    if (auto* c = obj->GetComponent<eng::CircleCollider2D>()) c->SetRadius(_range);
  } else if (shapeStyle == ShapeStyle::Box) {
    if (auto* b = obj->GetComponent<eng::BoxCollider2D>()) b->SetSize({_range, _range});
  }
}

void Bullet::DestroyIfOffScreen() {
  const float w = GameConfig::ScreenWidth, h = GameConfig::ScreenHeight;
  const eng::Vec3 p = transform().position();
  // Leaves a margin of one unit: with a ScreenWidth of 5, x = 6 stays and 6.1 ends. It can fire
  // every frame, so OnDestroyBullet must bear repeated calls.
  if (p.x < -(w + 1) || p.x > w + 1 || p.y > h + 1 || p.y < -(h + 1)) OnDestroyBullet();
}

// Without a DestroyBullet component the delay is ignored and the object goes at once.
void Bullet::EndBehaviour(float _time) {
  if (DestroyBullet* db = GetDestroyBullet())
    db->OnDestroyBulletAnim(_time);
  else
    RemoveBullet();
}

void Bullet::RemoveBullet() {
  if (!gameObject()->destroyed()) GameObject::Destroy(gameObject());
}
