#include "game/level_model.h"

#include "config/decimal_text.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"

namespace {

// Aiming, the pause panel (and so its Home), leaving by the play screen's return, and the arsenal.
// Once a level is judged none of them is offered: the win runs on to its result, the challenge to its
// dialog; leaving the window then stops time under the window's own overlay.
constexpr LevelRules kRules[kLevelPhaseCount] = {
    /* Building */ {true, true, true, true},
    /* Playing  */ {true, true, true, true},
    /* Judging  */ {true, false, false, false},
    /* Won      */ {false, false, false, false},
    /* TimeUp   */ {false, false, false, false},
};

LevelModel& Model() {
  static LevelModel model;
  return model;
}

}  // namespace

const char* LevelPhaseName(LevelPhase phase) {
  static const char* const kNames[kLevelPhaseCount] = {"building", "playing", "judging", "won", "time_up"};
  const int i = static_cast<int>(phase);
  return i >= 0 && i < kLevelPhaseCount ? kNames[i] : "";
}

const LevelRules& RulesOf(LevelPhase phase) {
  const int i = static_cast<int>(phase);
  return kRules[i >= 0 && i < kLevelPhaseCount ? i : 0];
}

bool LevelModel::May(LevelAction action) const {
  const LevelRules& r = RulesOf(phase_);
  switch (action) {
    case LevelAction::Aim: return r.aim;
    case LevelAction::Pause: return r.pause;
    case LevelAction::Leave: return r.leave;
    case LevelAction::OpenArsenal: return r.openArsenal;
  }
  return false;
}

void LevelModel::Begin(int mode, int level) {
  cache.reset();
  cache.modeid = mode;
  cache.stageid = level;
  // The clock's time is set when the level's play view shows (it is kept here for that).
  clockStarted = reliving = resultShown = ownPicture = false;
  events_.clear();
  SetPhase(LevelPhase::Building);
}

void LevelModel::SetPhase(LevelPhase phase) { phase_ = phase; }

void LevelModel::CountBlockBroken() {
  ++cache.fallNums;
  Publish(LevelEvent::BlockBroken);
}

void LevelModel::AddTakings(const std::string& gold) {
  const double sum = DecimalText::Parse(cache.gold).value_or(0) + DecimalText::Parse(gold).value_or(0);
  cache.gold = DecimalText::Format(sum);
}

std::vector<LevelEvent> LevelModel::TakeEvents() {
  std::vector<LevelEvent> out;
  out.swap(events_);
  return out;
}

LevelModel& LevelModel::Current() { return Model(); }

ENG_RESETS("model", [] { Model() = LevelModel{}; });
