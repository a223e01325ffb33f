#include "app/app.h"
#include "app/state_hash.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/config_calls.h"
#include "config/static_data.h"
#include "config/zk_config.h"
#include "config/zk_music.h"
#include "content/play_field.h"
#include "content/screens/screens.h"
#include "content/weapons/weapon_templates.h"
#include "game/zk_game.h"
#include "platform/render/camera.h"
#include "platform/ui/style_kit.h"
#include "progress/user_data.h"
#include "services/install_services.h"
#include "ui/game_settings.h"
#include "ui/ui_manager.h"
#include "weapons/weapon_effects.h"

namespace app {

// The game's scene: the camera, the long-lived services, the pools, and the interface with its
// screen manager and screens.
void BootGame(App& app) {
  RegisterConfigCalls();
  content::RegisterPlayFieldTemplates();
  content::RegisterWeaponTemplates();
  content::RegisterScreenTemplates();

  eng::GameObject* camObj = eng::GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition(StaticData::cameraPos_Init);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = StaticData::cameraSize_Init;
  cam->backgroundColor = eng::palette::Backdrop;
  camObj->AddComponent<ShakeCamera>();

  // The configuration service reads every file as it wakes; a broken one ends start-up.
  eng::GameObject* cfgObj = eng::GameObject::Create("ZK_Config");
  cfgObj->SetActive(false);
  auto* cfg = cfgObj->AddComponent<ZK_Config>();
  cfg->MainCamera = cam;
  cfg->m_Gold_Sprite = eng::StyleKit::Icon("coin");
  cfg->m_Gift_Sprite = eng::StyleKit::Icon("chest");
  cfgObj->SetActive(true);
  if (eng::Startup::Failed()) return;

  eng::GameObject::Create("ZK_Music")->AddComponent<ZK_Music>();
  eng::GameObject::Instantiate(app.scene().LoadTemplate(content::kPools));
  GameSettings::Install();
  InstallServices(app.dataDir(), app.driver());
  content::BuildInterface();

  eng::Driver& d = app.driver();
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
  std::string store = app.dataDir() + "/progress.db";
  d.AddVerb("hash", "hash", [store](const eng::DriverArgs& a) -> nlohmann::json {
    if (!a.empty()) throw eng::DriverError("hash takes no arguments");
    StateDigest s = DigestState(store);
    return {{"hash", s.hash}, {"rows", s.rows}, {"blocks", s.blocks}};
  });
}

}  // namespace app
