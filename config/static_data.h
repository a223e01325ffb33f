#pragma once
// The game's tuning constants, switches, tags and resource paths. Fixed when the process starts and
// never changed afterwards.
#include <array>
#include <string>

#include "platform/core/math.h"

class StaticData {
 public:
  // Start values and defaults of the progress store.
  static constexpr int startLevel = 1;
  static inline const std::string startGold = "1000";
  static constexpr int startKey = 1;
  static constexpr int startWeaponID = 0;
  static constexpr std::array<int, 2> startWeaponIDs{0, 4};  // current weapon at levels 1 and 2
  static constexpr int startAwardWeaponID = 2;
  static constexpr std::array<int, 4> startMapIDs{0, 1, 2, 3};  // maps of levels 1 to 4
  static constexpr int createMapOdds = 25;                      // cool-down a map gets when it is chosen
  static constexpr int firstRateOdds = 10;
  static constexpr int minRateOdds = 15;
  static constexpr int maxRateOdds = 30;  // exclusive
  static constexpr int shareSum = 3;

  // Feature switches: 1 means on.
  static constexpr int deleteall = 0;
  static constexpr int isOpenNewbieGuide = 0;
  static constexpr int detectionNetwork = 0;
  static constexpr int isOpenTryOut = 0;
  static constexpr int isPrompt = 1;
  static constexpr int isOpenKeyGiftRule = 0;

  // Odds (out of 10000) and prize rules.
  static constexpr int openTryOut = 3000;
  static constexpr std::array<int, 3> keyGiftAwardOdds{300, 1500, 5000};
  static constexpr int firstKeyLotto_WeaponID = 3;
  static constexpr int challengeGiftAwardType = 2;
  static constexpr int challengeGiftAwardOdds = 3000;

  // Camera: orthographic half-heights and positions.
  static constexpr float cameraSize_Init = 8.f;
  static constexpr float cameraSize_Game = 6.5f;
  static constexpr float cameraSize_GameWin = 5.f;
  static constexpr eng::Vec3 cameraPos_Init{0.f, 0.f, -10.f};
  static constexpr eng::Vec3 cameraPos_GameWin{0.f, 1.8f, -10.f};

  // Play field.
  static constexpr float startPos_Weapon = -3.2f;
  static constexpr float startPos_Map = 1.8f;
  static constexpr float shootDistance = 0.7f;
  static constexpr int promptEnemyNum = 10;

  // Challenge mode.
  static constexpr int ChallengeModeTime = 30;
  static constexpr int ChallengeModeInterval = 5;
  static constexpr int reliveAddChallengeTime = 20;

  // Advertising.
  static constexpr float AD_IntersCoolTime = 10.f;
  static constexpr float AD_ADTimeInterval = 5.f;
  static constexpr std::array<int, 2> AdLevels{3, 6};
  static constexpr std::array<int, 3> AdLevelsShowOdds{15000, 12500, 10000};
  static constexpr int startRecord_AD_Level = 2;
  static constexpr int AD_GameOverVar = 5000;
  static constexpr int AD_NewGameVar = 1000;
  static constexpr int AD_CloseArsenalVar = 0;
  static constexpr int AD_CloseAchieveVar = 0;
  static constexpr int AD_ShowAD = 0;
  static constexpr int AD_ShowInterstitial = 10000;

  // Object tags and layer names.
  static inline const std::string Enemy = "Enemy";
  static inline const std::string DieEnemy = "DieEnemy";
  static inline const std::string Bullet = "Bullet";
  static inline const std::string Wall = "Wall";

  // Resource paths of the configuration files.
  static inline const std::string LevelUrl = "Config/Levels";
  static inline const std::string AchieveUrl = "Config/Achieves";
  static inline const std::string WeaponUrl = "Config/Weapons";
  static inline const std::string MapUrl = "Config/Maps";
  static inline const std::string NewbieGuideUrl = "Config/NewbieGuide";

  // The address of the game's store page, opened by the rating dialog. It is a setting supplied with
  // the build, never written here: the environment variable PIXELSHOT_RATE_URL when set, else the
  // build define PIXELSHOT_RATE_URL, else empty (no store page: the rating dialog opens nothing).
  static const std::string rateUrl;

  // Where rateUrl is read from; exposed for the start-up log and for tests.
  static std::string ReadRateUrlSetting();
};
