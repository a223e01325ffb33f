#pragma once
// The gold flight the paying screens share: a handful of coins fly from where the gold was won to
// the wallet bar's gold icon in 0.9 s, and the wallet counts the gold once they have arrived.
#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace gold_flight {

inline constexpr double kFlightSeconds = 0.9;
inline constexpr float kScatter = 120.f;  // reference pixels around the start
inline constexpr int kMaxCoins = 10;

// One coin per started ten of the amount's whole part, at most ten; none below 1.
int CoinCount(double amount);
// Where the coins land: the wallet bar's gold icon (interface world position).
eng::Vec3 WalletGoldTarget();
// Creates `coins` copies of `coinTemplate` under `parent`, each starting at `start` moved by a random
// offset of up to kScatter on each axis and flying to the wallet.
void Launch(const eng::GameObject* coinTemplate, eng::GameObject* parent, eng::Vec3 start, int coins);

}  // namespace gold_flight
