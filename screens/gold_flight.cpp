/*
 * Turns a sum of gold into at most ten coins and sends that many copies of a template from
 * scattered starts to the wallet icon. Launch() only places and starts them; the Gold_Anim on each
 * copy does the flying.
 */
#include "screens/gold_flight.h"

#include <cmath>

#include "platform/core/random.h"
#include "screens/wallet_bar.h"
#include "ui/ui_helpers.h"
#include "ui/widgets.h"

namespace gold_flight {

int CoinCount(double amount) {
  // Written as a negation so that NaN gives no coins too.
  if (!(amount >= 1)) return 0;
  double whole = std::floor(amount);
  // Caught before the cast, which is undefined for a double too large for long long.
  if (whole > 1e9) return kMaxCoins;
  long long n = static_cast<long long>(whole);
  // 25 gives 2 + 1 = 3 coins.
  long long coins = n / 10 + (n % 10 != 0 ? 1 : 0);
  return static_cast<int>(coins < kMaxCoins ? coins : kMaxCoins);
}

eng::Vec3 WalletGoldTarget() {
  WalletBar* g = WalletBar::instance;
  if (g && g->m_Gold_Obj) return ui::CenterOf(g->m_Gold_Obj.get());
  return {};
}

void Launch(const eng::GameObject* coinTemplate, eng::GameObject* parent, eng::Vec3 start, int coins) {
  if (!coinTemplate || !parent) return;
  eng::Vec3 end = WalletGoldTarget();
  end.z = 0;
  for (int i = 0; i < coins; ++i) {
    float dx = eng::Random::Range(-kScatter, kScatter);
    float dy = eng::Random::Range(-kScatter, kScatter);
    eng::GameObject* coin = eng::GameObject::Instantiate(coinTemplate, parent);
    coin->SetActive(true);
    eng::Vec3 from{start.x + ui::RefToScreen(dx), start.y + ui::RefToScreen(dy), 0};
    Gold_Anim* anim = coin->GetComponent<Gold_Anim>();
    if (!anim) anim = coin->AddComponent<Gold_Anim>();
    anim->OnGoldAnimInit(from, end);
  }
}

}  // namespace gold_flight
