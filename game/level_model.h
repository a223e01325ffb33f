#pragma once
// The level being played, as one model: its phase and what the player may do in it, its counters and
// takings, the challenge clock, and what happened since the field last looked (events read once a
// frame). The play field drives it; the screens, the driver and the self-playing player read it.
//
//   Building --picture built--> Playing --last block broken--> Judging --none left--> Won
//                                  ^                              |                   (result)
//                                  +------ a block still in play -+
//   challenge:                   Playing --clock out--> Judging --> TimeUp --relive--> Playing
#include <string>
#include <vector>

#include "config/config_records.h"

enum class LevelPhase : int {
  Building,  // set up; its picture is still to be built (a short delay after the level starts)
  Playing,   // blocks to break
  Judging,   // the last block broke, or the clock ran out: the level is being looked at
  Won,       // a normal level cleared: the win sequence runs on to the result screen
  TimeUp,    // a challenge's clock ran out: the challenge-over dialog, and maybe a relive
};
inline constexpr int kLevelPhaseCount = 5;
const char* LevelPhaseName(LevelPhase phase);

// What the player may do in a phase.
enum class LevelAction : int { Aim, Pause, Leave, OpenArsenal };
struct LevelRules {
  bool aim, pause, leave, openArsenal;
};
const LevelRules& RulesOf(LevelPhase phase);

// What happened on the field, in the order it happened.
enum class LevelEvent : int { BlockBroken, PictureCleared, Won, TimeUp, Relived };

class LevelModel {
 public:
  LevelPhase phase() const { return phase_; }
  bool May(LevelAction action) const;
  // Decided: won, or the challenge's time is up. Blocks that break then still count and pay (a
  // challenge's late breaks), but they ask for no judgement.
  bool IsJudged() const { return phase_ == LevelPhase::Won || phase_ == LevelPhase::TimeUp; }

  // A level starts: its mode and number, counters and takings back to nothing.
  void Begin(int mode, int level);
  // Moves to `phase`; the only way the phase changes, so every change can be seen in one place.
  void SetPhase(LevelPhase phase);

  // The level's counters and takings (blocks made and broken, gold taken).
  StageCache cache;
  void CountBlockMade() { ++cache.blocks; }
  void CountBlockBroken();
  void AddTakings(const std::string& gold);

  // The challenge clock: seconds left, and whether the player has started it.
  float challengeTime = 0;
  bool clockStarted = false;
  // A relive is under way (its extra time flies to the clock): the clock waits for it.
  bool reliving = false;
  // The win banner or the challenge-over dialog shows (the driver's is_success).
  bool resultShown = false;
  // The level plays a player's own picture instead of the stored level's map (game/own_picture_level.h):
  // set by the play field after Begin, which clears it.
  bool ownPicture = false;

  // The events since the last Take, oldest first.
  std::vector<LevelEvent> TakeEvents();
  void Publish(LevelEvent e) { events_.push_back(e); }

  // The model of the level in play (there is one field).
  static LevelModel& Current();

 private:
  LevelPhase phase_ = LevelPhase::Building;
  std::vector<LevelEvent> events_;
};
