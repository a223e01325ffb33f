/*
 * Keeps one process-wide state for a level made from a player's own picture: an armed picture with
 * its cap, the pair being played, and the result callback. Arm fills the first pair, BeginLevel
 * moves it into the second, and Playing, TakingsCap and Capped read the second. The stored-level
 * functions work out a block count and a pay from the field or the config tables.
 */
#include "game/own_picture_level.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "config/config_tables.h"
#include "config/decimal_text.h"
#include "config/game_assets.h"
#include "config/static_data.h"
#include "game/level_builder.h"
#include "game/level_model.h"
#include "game/play_field.h"
#include "platform/core/process_state.h"
#include "progress/user_data.h"

namespace own_picture {
namespace {

struct State {
  std::optional<BlockPicture> armed, playing;
  std::string armedCap, cap;
  std::function<void()> showResult;
};
State& S() {
  static State s;
  return s;
}

// A level's gold per block, as the field reads it.
std::string GoldPerBlock(int level) {
  const LevelData* data = ConfigTables::GetLevelData(0, level);
  return data && !data->fallGoldValue.empty() ? data->fallGoldValue : "10";
}

}  // namespace

void PictureLevel::Arm(BlockPicture picture, std::string takingsCap) {
  S().armed = std::move(picture);
  S().armedCap = std::move(takingsCap);
}

bool PictureLevel::Armed() { return S().armed.has_value(); }

bool PictureLevel::BeginLevel() {
  State& s = S();
  s.playing = std::move(s.armed);
  s.cap = s.playing ? std::move(s.armedCap) : std::string();
  // A moved-from optional still holds a value, so without this reset the same picture would count
  // as armed again at the next set-up.
  s.armed.reset();
  s.armedCap.clear();
  return s.playing.has_value();
}

const BlockPicture* PictureLevel::Playing() { return S().playing ? &*S().playing : nullptr; }
const std::string& PictureLevel::TakingsCap() { return S().cap; }

std::string PictureLevel::Capped(const std::string& takings) {
  const double cap = DecimalText::Parse(S().cap).value_or(0);
  const double v = DecimalText::Parse(takings).value_or(0);
  // Takings within the cap keep their own text; an unreadable cap counts as 0.
  return v > cap ? DecimalText::Format(cap) : takings;
}

int PictureLevel::StoredLevelBlocks() {
  const LevelModel& level = LevelModel::Current();
  if (PlayField::instance && !level.ownPicture && level.phase() != LevelPhase::Building && level.cache.blocks > 0)
    return level.cache.blocks;
  const MapData* map = ConfigTables::GetMapData(UserData::GetRecentMap());
  auto picture = map ? GameAssets::LoadTexture2D(map->sprite) : nullptr;
  if (!picture || map->rowSum <= 0 || map->colSum <= 0) return 0;
  int64_t sum = 0;
  // Only the number of spots matters here, so any pitch and centre will do.
  for (int r = 0; r < map->rowSum; ++r)
    for (int c = 0; c < map->colSum; ++c)
      sum += static_cast<int64_t>(TileBlocks(*picture, map->rowSum, map->colSum, r, c, 1.f, 0.f).size());
  return static_cast<int>(std::lround(static_cast<double>(sum) / (map->rowSum * map->colSum)));
}

std::string PictureLevel::StoredLevelPay(int blocks) {
  const double perBlock = DecimalText::Parse(GoldPerBlock(UserData::GetRecentLevel())).value_or(0);
  return DecimalText::Format(perBlock * std::max(blocks, 0));
}

float PictureLevel::CentreY(const BlockPicture& pic, float pitch) {
  constexpr float kTop = 4.3f;
  // At a pitch of 0.15, 40 rows give 4.3 - 3 = 1.3, which is under 1.8 and wins; 20 rows give 2.8,
  // so the centre stays at 1.8.
  return std::min(StaticData::startPos_Map, kTop - pic.height * pitch * 0.5f);
}

std::function<void()>& PictureLevel::ShowResult() { return S().showResult; }

ENG_RESETS("s", [] { S() = State{}; });

}  // namespace own_picture
