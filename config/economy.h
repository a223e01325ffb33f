#pragma once
// The economy formulas.
#include <string>

class Economy {
 public:
  static std::string GetGoldLottoPrice();  // 5000 + 2000 for each gold lottery drawn
  static std::string GetAddGoldNum();      // the free gold of the "add gold" offer
  static int GetLottoGold();               // gold of a lottery that lands on gold
  static int GetOpenGiftGold();            // gold of a key chest
  static std::string GetChallengeGold(int fallSum);
};
