#pragma once
// What a block reads of whatever hit it, so the field needs nothing from the weapons above it: the
// kind that hit, the attack it has left, and spending that attack on the block. The projectiles
// implement it.
#include "config/game_types.h"

namespace eng {
class GameObject;
}

class AttackSource {
 public:
  virtual ~AttackSource() = default;
  virtual WeaponType HitKind() const = 0;
  // The attack left to spend; 0 when the source no longer hurts (spent, or not computing hits).
  virtual int HitAttack() const = 0;
  // Takes `health` off the attack left, as the block it broke or damaged costs.
  virtual void SpendAttack(int health) = 0;
  // The object that hit (a black hole draws the block towards it).
  virtual eng::GameObject* HitObject() = 0;
};
