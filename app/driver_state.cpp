#include "app/driver_state.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/state_hash.h"
#include "config/zk_config.h"
#include "game/zk_game.h"
#include "platform/driver/driver.h"
#include "progress/user_data.h"
#include "ui/ui_manager.h"

namespace app {

void AddDriverState(eng::Driver& d, const std::string& dataDir) {
  d.AddStateField("screen", [] { return ZK_Config::UIIDName(UIManager::CurUIID()); });
  d.AddStateField("level", [] { return UserData::GetRecentLevel(); });
  d.AddStateField("mode", [] { return UserData::GetRecentMode(); });
  d.AddStateField("gold", [] { return UserData::GetGold(); });
  d.AddStateField("keys", [] { return UserData::GetKey(); });
  d.AddStateField("weapon", [] { return UserData::GetRecentWeapon(); });
  // The weapons the player owns (ids of the weapon table, ascending) and the gold lottery draws so far.
  d.AddStateField("weapons_owned", [] { return nlohmann::json(ZK_Config::OwnedWeaponIds()); });
  d.AddStateField("gold_lottos", [] { return UserData::GetGoldLottoNum(); });
  // Achievement tiers by achievement id ("0": [0, 1]), achievements with none left out: those whose
  // reward has been claimed, and those reached with a reward still to claim.
  auto tiers = [](bool claimed) {
    nlohmann::json out = nlohmann::json::object();
    for (const AchieveData& a : ZK_Config::achieveConfig.achieves) {
      auto targets = ZK_Config::SplitTiers(a.target);
      if (!targets) continue;
      nlohmann::json list = nlohmann::json::array();
      for (int t = 0; t < static_cast<int>(targets->size()); ++t)
        if (claimed ? UserData::IsDrawAchive(a.id, t) : ZK_Config::IsTierClaimable(a, t)) list.push_back(t);
      if (!list.empty()) out[std::to_string(a.id)] = list;
    }
    return out;
  };
  d.AddStateField("achieves_drawn", [tiers] { return tiers(true); });
  d.AddStateField("achieves_ready", [tiers] { return tiers(false); });
  d.AddStateField("blocks_alive", [] { return ZK_Game::instance ? ZK_Game::instance->LiveBlockCount() : 0; });
  // Where a few of the blocks still in play are (world units, up to eight), for drivers that aim.
  d.AddStateField("blocks_at", []() -> nlohmann::json {
    nlohmann::json out = nlohmann::json::array();
    ZK_Game* g = ZK_Game::instance;
    if (!g || !g->m_Enemy_Tra) return out;
    for (int i = 0; i < g->m_Enemy_Tra->childCount() && out.size() < 8; ++i) {
      eng::GameObject* b = g->m_Enemy_Tra->GetChild(i);
      if (b->destroyed() || !b->activeSelf()) continue;
      eng::Vec3 p = b->transform().position();
      auto cm = [](float v) { return std::round(static_cast<double>(v) * 100) / 100 + 0.0; };
      out.push_back({cm(p.x), cm(p.y)});
    }
    return out;
  });
  d.AddStateField("blocks_created", [] { return ZK_Config::Instance ? ZK_Config::Instance->stageCache.blocks : 0; });
  d.AddStateField("blocks_destroyed",
                  [] { return ZK_Config::Instance ? ZK_Config::Instance->stageCache.fallNums : 0; });
  d.AddStateField("takings",
                  [] { return ZK_Config::Instance ? ZK_Config::Instance->stageCache.gold : std::string("0"); });
  d.AddStateField("challenge_time", [] { return ZK_Game::instance ? ZK_Game::instance->challengeTime : 0.f; });
  d.AddStateField("is_success", [] { return ZK_Game::instance ? ZK_Game::instance->isSuccess : false; });
  d.AddStateField("game_state", [] { return ZK_Game::instance ? ZK_Game::instance->gameState : 0; });
  // A fingerprint of the stored progress and the live blocks: the same seed and script give the same.
  std::string store = dataDir + "/progress.db";
  d.AddVerb("hash", "hash", [store](const eng::DriverArgs& a) -> nlohmann::json {
    if (!a.empty()) throw eng::DriverError("hash takes no arguments");
    StateDigest s = DigestState(store);
    return {{"hash", s.hash}, {"rows", s.rows}, {"blocks", s.blocks}};
  });
}

}  // namespace app
