#pragma once
// The achievement rules: progress fed by the kind of event, each tier reached announced once, and
// which rewards are left to claim. Progress and flags live in the progress store.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/config_records.h"

// Where the achievement rules reach the screens. An unset slot does nothing, so the rules also run
// without any screen (tests, tools).
struct AchievementLinks {
  // AchievementPrompt, when the achievement screens' templates are registered: opens the achievement
  // prompt on a newly reached tier (UI_AchievePrompt over the current screen, then
  // AchievementPrompt.Init with these values). Unset, the tier is still stored as announced and nothing
  // shows.
  std::function<void(const AchieveData& data, int tier, int progress, int target)> OpenAchievePrompt;

  static AchievementLinks& Get();
};

class Achievements {
 public:
  // Adds `num` to the progress of the achievement of kind `type`, then announces a tier it reaches.
  static void AddProgress(const std::string& type, int num);
  // Sets the progress of the achievement of kind `type` to `num` (a record such as the level
  // reached), then announces a tier it reaches.
  static void SetProgress(const std::string& type, int num);
  // Announces the first rewarding tier of `data` that its progress reaches and that was not announced
  // yet: stored as announced, then shown through AchievementLinks::OpenAchievePrompt.
  static void AnnounceReachedTiers(const AchieveData& data);
  // Whether any achievement the list shows has a tier reached whose reward is still to claim (the
  // main screen's notification dot).
  static bool AnyRewardToClaim();
  // Whether tier `tier` of `a` is reached, carries a reward (gold, keys or a weapon) and is not yet
  // claimed.
  static bool IsTierClaimable(const AchieveData& a, int tier);
  // A "/"-separated list of integers ("3/10/25"); nothing when an entry is not an integer.
  static std::optional<std::vector<int>> SplitTiers(const std::string& list);
};
