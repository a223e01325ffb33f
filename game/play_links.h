#pragma once
// Where the play field reaches the screens, the advertising and the analytics, and the weapon it
// equips. Each link is set by the part that owns the other side when it is created (the main screen,
// the screen manager, the wallet bar, the weapon controller, the services); an unset link does nothing,
// so the play field also runs on its own (tests, a bare scene).
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace eng {
class GameObject;
}
struct WeaponData;

struct PlayLinks {
  // MainScreen: the magazine display, the play controls and wallet bar, the camera moves of the win view,
  // the clearing progress.
  std::function<void(eng::GameObject* slider)> SetMagazineDisplay;
  std::function<void()> OnSuccess_Object_False, OnSuccess_Object_True;
  std::function<void()> OnCameraSize_GameWin, OnCameraSize_GameWinEnd;
  std::function<void()> OnShow_GameProgress;
  // UIManager: the result screen for a won level, the challenge-over dialog, the try-out offer, and
  // whether the main screen is the top screen (the challenge clock runs only then).
  std::function<void()> ShowWin;
  std::function<void()> OpenRelive;
  std::function<void()> OpenTryOut;
  std::function<bool()> IsMainScreenTop;
  // WalletBar: where the wallet's key icon is (world position), and refreshing the key display.
  std::function<eng::Vec3()> KeyIconWorldPos;
  std::function<void()> OnShow_KeyList_True;
  // The weapon controller on a freshly made weapon object.
  std::function<void(eng::GameObject* weapon, const WeaponData& data)> InitWeapon;
  // GameAdvert and StatisticData.
  std::function<void(int weight)> IsShowInterstitial;
  std::function<void()> OnStatistic_ChallengeGame_Start;
  std::function<void()> OnStatistic_ChallengeGame_Win, OnStatistic_ChallengeGame_ChallengeWin;
  // Texts of the scene: by default the first text component on the object or below it.
  std::function<void(eng::GameObject* obj, const std::string& text)> SetText;
  std::function<void(eng::GameObject* obj, eng::Color color)> SetTextColor;

  PlayLinks();
  static PlayLinks& Get();
};
