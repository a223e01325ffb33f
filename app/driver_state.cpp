#include "app/driver_state.h"
#include "config/achievements.h"
#include "config/config_records.h"
#include "config/config_tables.h"
#include "config/game_config.h"
#include "config/screen_id.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/state_hash.h"
#include "game/block.h"
#include "game/level_model.h"
#include "game/play_field.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/driver/driver.h"
#include "platform/physics/collider.h"
#include "platform/physics/world.h"
#include "platform/scene/scene.h"
#include "progress/user_data.h"
#include "ui/ui_manager.h"

namespace app {

namespace {

std::string Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", u);
  return hex;
}

// The simulation as it stands, bit for bit: every physics body, those Box2D moves and those the
// physics world moves itself, in the order of Box2D's list had all been Box2D's (PhysicsWorld::Bodies),
// its type, awake flag, position, angle and velocities, the random source's next draw, taken from a
// copy so that play draws the same numbers, and every live block's health. With `list`, each body's
// values too, named after its object.
nlohmann::json SimDigest(bool list) {
  uint64_t h = Fnv1a("sim\n");
  nlohmann::json bodies = nlohmann::json::array();
  int n = 0;
  if (eng::Scene* scene = eng::Scene::Current()) {
    std::vector<eng::BodyState> states;
    scene->physics().Bodies(states);
    for (const eng::BodyState& b : states) {
      std::string line = std::to_string(b.type) + (b.awake ? " a " : " s ") + Bits(b.x) + ' ' + Bits(b.y) + ' ' +
                         Bits(b.angle) + ' ' + Bits(b.vx) + ' ' + Bits(b.vy) + ' ' + Bits(b.w);
      h = Fnv1a(line + '\n', h);
      ++n;
      if (list) bodies.push_back((b.object ? b.object->name() : std::string()) + ' ' + line);
    }
  }
  std::mt19937_64 copy = eng::Random::Engine();
  h = Fnv1a("random " + std::to_string(copy()) + '\n', h);
  int blocks = 0;
  if (PlayField* g = PlayField::instance; g && g->m_Enemy_Tra) {
    for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i) {
      eng::GameObject* b = g->m_Enemy_Tra->GetChild(i);
      if (b->destroyed() || !b->activeSelf()) continue;
      const Block* e = b->GetComponent<Block>();
      h = Fnv1a(std::to_string(i) + ' ' + std::to_string(e ? e->blood : 0) + '\n', h);
      ++blocks;
    }
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  nlohmann::json out = {{"digest", hex}, {"bodies", n}, {"blocks", blocks}};
  if (list) out["list"] = bodies;
  return out;
}

}  // namespace

void AddDriverState(eng::Driver& d, const std::string& dataDir) {
  d.AddStateField("screen", [] { return ScreenIdName(UIManager::CurUIID()); });
  d.AddStateField("level", [] { return UserData::GetRecentLevel(); });
  d.AddStateField("mode", [] { return UserData::GetRecentMode(); });
  d.AddStateField("gold", [] { return UserData::GetGold(); });
  d.AddStateField("keys", [] { return UserData::GetKey(); });
  d.AddStateField("weapon", [] { return UserData::GetRecentWeapon(); });
  // The weapons the player owns (ids of the weapon table, ascending) and the gold lottery draws so far.
  d.AddStateField("weapons_owned", [] { return nlohmann::json(ConfigTables::OwnedWeaponIds()); });
  d.AddStateField("gold_lottos", [] { return UserData::GetGoldLottoNum(); });
  // Achievement tiers by achievement id ("0": [0, 1]), achievements with none left out: those whose
  // reward has been claimed, and those reached with a reward still to claim.
  auto tiers = [](bool claimed) {
    nlohmann::json out = nlohmann::json::object();
    for (const AchieveData& a : ConfigTables::achieveConfig.achieves) {
      auto targets = Achievements::SplitTiers(a.target);
      if (!targets) continue;
      nlohmann::json list = nlohmann::json::array();
      for (int t = 0; t < static_cast<int>(targets->size()); ++t)
        if (claimed ? UserData::IsDrawAchieve(a.id, t) : Achievements::IsTierClaimable(a, t)) list.push_back(t);
      if (!list.empty()) out[std::to_string(a.id)] = list;
    }
    return out;
  };
  d.AddStateField("achieves_drawn", [tiers] { return tiers(true); });
  d.AddStateField("achieves_ready", [tiers] { return tiers(false); });
  d.AddStateField("blocks_alive", [] { return PlayField::instance ? PlayField::instance->LiveBlockCount() : 0; });
  // Where a few of the blocks still in play are (world units, up to eight), for drivers that aim.
  d.AddStateField("blocks_at", []() -> nlohmann::json {
    nlohmann::json out = nlohmann::json::array();
    PlayField* g = PlayField::instance;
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
  d.AddStateField("blocks_created", [] { return LevelModel::Current().cache.blocks; });
  d.AddStateField("blocks_destroyed", [] { return LevelModel::Current().cache.fallNums; });
  d.AddStateField("takings", [] { return LevelModel::Current().cache.gold; });
  d.AddStateField("challenge_time", [] { return PlayField::instance ? PlayField::instance->ChallengeTime() : 0.f; });
  d.AddStateField("is_success", [] { return PlayField::instance ? PlayField::instance->IsSuccess() : false; });
  d.AddStateField("game_state", [] { return PlayField::instance ? PlayField::instance->GameState() : 0; });
  // A fingerprint of the stored progress and the live blocks: the same seed and script give the same.
  std::string store = dataDir + "/progress.db";
  d.AddVerb("hash", "hash", [store](const eng::DriverArgs& a) -> nlohmann::json {
    if (!a.empty()) throw eng::DriverError("hash takes no arguments");
    StateDigest s = DigestState(store);
    return {{"hash", s.hash}, {"rows", s.rows}, {"blocks", s.blocks}};
  });
  // `digest trace` records the digest at every frame from then on and answers those recorded since the
  // previous `digest trace`: two builds compared frame by frame show the first frame that differs.
  struct Trace {
    bool on = false;
    nlohmann::json frames = nlohmann::json::array();
  };
  auto trace = std::make_shared<Trace>();
  d.AddVerb("digest", "digest [list | trace]", [trace](const eng::DriverArgs& a) -> nlohmann::json {
    std::string mode = a.size() == 1 ? a[0].text : "";
    if (a.size() > 1 || (a.size() == 1 && mode != "list" && mode != "trace"))
      throw eng::DriverError("list, trace or nothing expected");
    if (mode != "trace") return SimDigest(mode == "list");
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) throw eng::DriverError("no scene to trace");
    if (!trace->on) {
      trace->on = true;
      scene->AddFrameHook([trace](float) {
        trace->frames.push_back({eng::Time::frameCount(), SimDigest(false)["digest"]});
      });
    }
    nlohmann::json out = {{"frames", std::move(trace->frames)}};
    trace->frames = nlohmann::json::array();
    return out;
  });
}

}  // namespace app
