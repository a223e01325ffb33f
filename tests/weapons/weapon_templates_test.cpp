// The templates the weapon records name: every one exists and pairs the record's kind with its
// projectile's kind component and collider shape; debris templates pair with their debris kind.
#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

using WeaponTemplatesTest = WeaponTest;

// Whether `obj` carries the kind component that the launch pattern of `kind` hands projectiles to.
bool HasKind(const GameObject* obj, WeaponType kind) {
  switch (kind) {
    case WeaponType::Firearm: return obj->GetComponent<Firearm_Bullet>();
    case WeaponType::Cannon: return obj->GetComponent<Cannon_Bullet>();
    case WeaponType::BowArrow: return obj->GetComponent<BowArrow_Bullet>();
    case WeaponType::Hammer: return obj->GetComponent<Hammer_Bullet>();
    case WeaponType::Rebound: return obj->GetComponent<Rebound_Bullet>();
    case WeaponType::Shuriken: return obj->GetComponent<Shuriken_Bullet>();
    case WeaponType::YoYo: return obj->GetComponent<YoYo_Bullet>();
    case WeaponType::Flame: return obj->GetComponent<Flame_Bullet>();
    case WeaponType::Flash: return obj->GetComponent<Flash_Bullet>();
    case WeaponType::Note: return obj->GetComponent<Note_Bullet>();
    case WeaponType::Lottomr: return obj->GetComponent<Lottomr_Bullet>();
    case WeaponType::BlackHole: return obj->GetComponent<BlackHole_Bullet>();
    case WeaponType::AirSupport: return obj->GetComponent<AirSupport_Bullet>();
    case WeaponType::NBomb: return obj->GetComponent<NBomb_Bullet>();
    case WeaponType::Aerolite: return obj->GetComponent<Aerolite_Bullet>();
  }
  return false;
}

TEST_F(WeaponTemplatesTest, EveryRecordNamesATemplatePairedWithItsKind) {
  ASSERT_FALSE(ConfigTables::weaponConfig.weapons.empty());
  for (const WeaponData& d : ConfigTables::weaponConfig.weapons) {
    SCOPED_TRACE(d.name);
    GameObject* weapon = scene->LoadTemplate(d.prefab);
    ASSERT_NE(weapon, nullptr) << d.prefab;
    WeaponController* ctl = weapon->GetComponent<WeaponController>();
    ASSERT_NE(ctl, nullptr);
    EXPECT_NE(weapon->GetComponent<LaunchBullet>(), nullptr);
    EXPECT_TRUE(ctl->m_Weapon_Sprite_Obj_Right) << "the gun picture is named";
    if (ctl->isTwoGuns) {
      EXPECT_TRUE(ctl->m_Weapon_Sprite_Obj_Left);
    }

    GameObject* shot = scene->LoadTemplate(d.bulletUrl);
    ASSERT_NE(shot, nullptr) << d.bulletUrl;
    EXPECT_TRUE(HasKind(shot, d.GetWeaponType())) << d.bulletUrl << " for kind " << d.weaponType;
    Bullet* b = shot->GetComponent<Bullet>();
    ASSERT_NE(b, nullptr);
    if (d.GetShapeStyle() != ShapeStyle::None) {
      b->shapeStyle = d.GetShapeStyle();
      EXPECT_NE(b->ShapeCollider(), nullptr) << "a collider of the record's shape";
    }
    if (d.GetWeaponType() != WeaponType::Lottomr) {
      EXPECT_NE(shot->GetComponent<eng::Rigidbody2D>(), nullptr);
    }
    // Debris are launched by their kind's pattern: each template carries that kind.
    if (auto* end = shot->GetComponent<DestroyBullet>(); end && end->isCreateDebris) {
      EXPECT_NE(shot->GetComponent<LaunchBullet>(), nullptr);
      ASSERT_FALSE(end->debrisObjs.empty());
      for (auto& t : end->debrisObjs) EXPECT_TRUE(HasKind(t.get(), end->debrisType));
    }
  }
}

}  // namespace
}  // namespace wtest
