// The achievement rules: progress fed by kind, reached tiers announced once, rewards left to claim.
#include "config/achievements.h"
#include "config/config_records.h"

#include <algorithm>
#include <charconv>

#include "config/config_tables.h"
#include "config/decimal_text.h"
#include "platform/core/process_state.h"
#include "progress/user_data.h"

// An empty text gives an empty list, which is a valid answer, while one bad entry refuses the
// whole text. "3/10/25" is cut at its slashes into 3, 10 and 25; the entry with no slash after it
// ends the loop.
std::optional<std::vector<int>> Achievements::SplitTiers(const std::string& list) {
  std::vector<int> out;
  if (list.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t slash = list.find('/', start);
    auto v = DecimalText::ParseInt(
        std::string_view(list).substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (!v) return std::nullopt;
    out.push_back(*v);
    if (slash == std::string::npos) return out;
    start = slash + 1;
  }
}

// Feeds the first record whose type matches and stops there; a type that no record has changes
// nothing. The store is written before the tiers are tested, because AnnounceReachedTiers reads
// the progress back from it.
void Achievements::AddProgress(const std::string& type, int num) {
  for (const AchieveData& a : ConfigTables::achieveConfig.achieves)
    if (a.type == type) {
      UserData::AddAchieveProgress(a.id, num);
      AnnounceReachedTiers(a);
      return;
    }
}

void Achievements::SetProgress(const std::string& type, int num) {
  for (const AchieveData& a : ConfigTables::achieveConfig.achieves)
    if (a.type == type) {
      UserData::SetAchieveProgress(a.id, num);
      AnnounceReachedTiers(a);
      return;
    }
}

AchievementLinks& AchievementLinks::Get() {
  static AchievementLinks links;
  return links;
}

// Announces at most one tier per call. With targets 3/10/25, progress 12 and nothing announced
// yet, this call takes tier 0 and the next one takes tier 1.
void Achievements::AnnounceReachedTiers(const AchieveData& data) {
  auto targets = SplitTiers(data.target);
  auto rewards = SplitTiers(data.reward);
  if (!targets || !rewards) return;
  const int progress = UserData::GetAchieveProgress(data.id);
  const size_t tiers = std::min(targets->size(), rewards->size());
  for (size_t i = 0; i < tiers; ++i) {
    // A tier without a reward is passed over unmarked, so it does not hold back the tiers after
    // it.
    if ((*rewards)[i] == 0) continue;
    const int tier = static_cast<int>(i);
    if (progress >= (*targets)[i] && !UserData::IsPromptAchieve(data.id, tier)) {
      // Stored first, so the tier counts as announced whatever the screen does.
      UserData::SetAchieveIsPrompt(data.id, tier, 1);
      if (auto& open = AchievementLinks::Get().OpenAchievePrompt) open(data, tier, progress, (*targets)[i]);
      return;
    }
  }
}

bool Achievements::IsTierClaimable(const AchieveData& a, int tier) {
  auto targets = SplitTiers(a.target);
  auto rewards = SplitTiers(a.reward);
  // The range test comes before the indexing below, so a tier outside either list answers false.
  if (!targets || !rewards || tier < 0 || tier >= static_cast<int>(std::min(targets->size(), rewards->size())))
    return false;
  const int reward = (*rewards)[tier];
  return reward >= 1 && reward <= 3 && UserData::GetAchieveProgress(a.id) >= (*targets)[tier] &&
         !UserData::IsDrawAchieve(a.id, tier);
}

bool Achievements::AnyRewardToClaim() {
  for (const AchieveData& a : ConfigTables::achieveConfig.achieves) {
    if (a.daily == 2) continue;
    auto targets = SplitTiers(a.target);
    // A target text that does not parse counts as having no tiers.
    const int tiers = targets ? static_cast<int>(targets->size()) : 0;
    for (int i = 0; i < tiers; ++i)
      if (IsTierClaimable(a, i)) return true;
  }
  return false;
}

ENG_RESETS("links", [] { AchievementLinks::Get() = AchievementLinks{}; });
