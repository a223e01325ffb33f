// The economy formulas: lottery prices and the gold of lotteries, chests and challenges.
#include "config/economy.h"

#include <cstdint>

#include "platform/core/random.h"
#include "progress/user_data.h"

std::string Economy::GetGoldLottoPrice() {
  return std::to_string(5000 + 2000 * static_cast<int64_t>(UserData::GetGoldLottoNum()));
}

std::string Economy::GetAddGoldNum() { return "2000"; }

int Economy::GetLottoGold() { return 120 + 10 * eng::Random::Range(0, 8); }

int Economy::GetOpenGiftGold() { return 200 + 10 * eng::Random::Range(0, 8); }

std::string Economy::GetChallengeGold(int fallSum) { return std::to_string(fallSum); }
