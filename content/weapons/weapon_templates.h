#pragma once
// The weapon and projectile templates that the weapon records name ("Prefabs/Weapons/<Name>",
// "Prefabs/Bullets/<Name>") and the plane of the air strike ("Prefabs/Effects/Plane").
#include <string>
#include <vector>

namespace content {

inline const std::string kPlane = "Prefabs/Effects/Plane";

// The names registered, for tools and tests.
std::vector<std::string> WeaponTemplateNames();
std::vector<std::string> BulletTemplateNames();

// Registers every weapon, projectile and effect template with the scene's template table, and hooks
// the weapon controller to the play field's equip step. Called once at start-up.
void RegisterWeaponTemplates();

}  // namespace content
