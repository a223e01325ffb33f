#pragma once
// The play field's templates: the controller, the field root with its six containers, walls, aim
// marks, magazine bar, weapon glow, blocks with their highlight, debris and gold, the key pickup, the
// time badge and the black-hole copy.
#include <string>

#include "platform/scene/scene.h"

namespace content {

inline const std::string kGameController = "Prefabs/Game/ZK_Game";
inline const std::string kGameRoot = "Prefabs/Game/GameRoot";
inline const std::string kWalls = "Prefabs/Game/Walls";
inline const std::string kGunsight = "Prefabs/Game/Gunsight";
inline const std::string kSubline = "Prefabs/Game/Subline";
inline const std::string kBulletSlider = "Prefabs/Game/BulletSlider";
inline const std::string kWeaponEffect = "Prefabs/Game/WeaponEffect";
inline const std::string kWeaponUseTime = "Prefabs/Game/WeaponUseTime";
inline const std::string kKey = "Prefabs/Game/Key";
inline const std::string kTimeAdd = "Prefabs/Game/TimeAdd";
inline const std::string kBlock = "Prefabs/Game/Enemy";
inline const std::string kBlockBreak = "Prefabs/Game/EnemyDestroyAnim";
inline const std::string kGold = "Prefabs/Game/Gold";
inline const std::string kBlackHoleCopy = "Prefabs/Game/BlackHoleAnim";
inline const std::string kPools = "Prefabs/Game/ObjPool";

// A world text that shows the language text of `key` each time it is shown.
class WorldTextKey : public eng::Component {
  ENG_COMPONENT(WorldTextKey)
 public:
  std::string key;
  void OnEnable() override;
};

// Pops its object up from a smaller size each time it is shown.
class PopIn : public eng::Component {
  ENG_COMPONENT(PopIn)
 public:
  float from = 0.55f, seconds = 0.3f;
  void OnEnable() override;
};

// Registers every template above with the scene's template table, and the physics layers they use.
void RegisterPlayFieldTemplates();

}  // namespace content
