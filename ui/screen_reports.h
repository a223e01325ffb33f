#pragma once
// What the screens tell the analytics reporter. The reporter installs these when it starts; until
// then (and in tests that leave them empty) nothing is sent.
#include <functional>
#include <string>
#include <utility>

struct ScreenReports {
  static inline std::function<void(int stageid)> OnStatistic_GameLevel;
  static inline std::function<void(const std::string& placement)> OnStatistic_ShowRewardAdSum;
  static inline std::function<void()> OnStatistic_GoldLotto;
  static inline std::function<void()> OnStatistic_KeyLotto;
  static inline std::function<void()> OnStatistic_OpenUI_ChallengeGift;
  static inline std::function<void()> OnStatistic_ChallengeGame_OpenGift;
  static inline std::function<void(int weaponId, int chest)> OnStatistic_ChallengeGame_GetWeapon;
  static inline std::function<void(int mapID, int curID)> OnStatistic_ChallengeGame_Relive;
  static inline std::function<void(const std::string& name)> OnStatistic_OnClick;

  static void Clear() {
    OnStatistic_GameLevel = nullptr;
    OnStatistic_ShowRewardAdSum = nullptr;
    OnStatistic_GoldLotto = nullptr;
    OnStatistic_KeyLotto = nullptr;
    OnStatistic_OpenUI_ChallengeGift = nullptr;
    OnStatistic_ChallengeGame_OpenGift = nullptr;
    OnStatistic_ChallengeGame_GetWeapon = nullptr;
    OnStatistic_ChallengeGame_Relive = nullptr;
    OnStatistic_OnClick = nullptr;
  }
};

// Calls a report when it is installed.
template <class F, class... A>
inline void Report(const F& fn, A&&... args) {
  if (fn) fn(std::forward<A>(args)...);
}
