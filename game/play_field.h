#pragma once
// The play field: its containers, the level being played, equipping weapons, the aim marks, the gold
// taken, building pictures into blocks, judging the level and the challenge clock.
#include <memory>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "game/level_builder.h"
#include "game/level_model.h"
#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "progress/user_data.h"

class PlayField : public eng::Component {
  ENG_COMPONENT(PlayField)

 public:
  static PlayField* instance;

  // Templates, set in the controller's template.
  eng::Ref<eng::GameObject> gameTra_Tmpl, walls_Tmpl, gunsight_Tmpl, subline_Tmpl, bullet_Slider_Tmpl,
      weaponEffect_Tmpl, weaponUseTime_Tmpl, key_Tmpl, timeAdd_Tmpl;
  // Made once.
  eng::Ref<eng::GameObject> gameTra_Obj, walls_Obj, gunsight_Obj, subline_Obj, bullet_Slider_Obj, weaponEffect_Obj;
  eng::Ref<eng::GameObject> weaponObj;
  // The six containers of the field, in this order under the root.
  eng::Ref<eng::GameObject> m_Player_Tra, m_Enemy_Tra, m_Effect_Tra, m_Other_Tra, m_Buttle_Tra, m_DestroyEnemy_Tra;
  // Scene objects.
  eng::Ref<eng::GameObject> m_Time_Text_Obj, m_ChallengeGame_Panel, m_StartChallengeGame_Btn_Obj,
      m_ChallengeMap_Panel_1, m_ChallengeMap_Panel_2, m_Win_Img_Obj, m_WinPrompt_Obj;
  eng::Vec3 winImg_StartPos{0, 4, 0}, winImg_EndPos{0, 1.8f, 0};

  int m_mode_ID = 1, m_level_ID = 1;
  int fallGoldNum = 1;
  std::string fallGoldValue = "10";
  float weaponIntervalVar = 1;
  float curScale = 1;
  int scaleState = 0;
  float timeAnim_EndScale = 1.5f, timeAnim_ScaleSpeed = 2;
  float distance = 0.15f;
  bool isHasKey = false;
  std::shared_ptr<eng::Texture> map_Texture;
  int mapId = 0;
  float GameSize_x = 0, GameSize_y = 0;
  bool isPromptEnemy = false;

  // The level: its phase, counters, takings and challenge clock (game/level_model.h).
  static LevelModel& Level() { return LevelModel::Current(); }
  // Whether a level has been set up since the field was made.
  bool isStart = false;
  // The driver's game_state: 0 while the level is open, 1 once it is held (judged).
  static constexpr int kStatePlaying = 0, kStateHeld = 1;
  int GameState() const { return Level().IsJudged() ? kStateHeld : kStatePlaying; }
  bool IsSuccess() const { return Level().resultShown; }
  bool IsJudged() const { return Level().IsJudged(); }
  float ChallengeTime() const { return Level().challengeTime; }

  // Lifecycle.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Levels.
  void Init();
  // The player leaves the level for the home view (the pause panel's Home, the play screen's return):
  // every timed sequence of the level stops, what flies goes, and what is owed is settled: a key on its
  // way to the wallet is stored. Refused (false) once the level is judged: a win runs on to its result.
  bool Leave();
  void OnStartGame();
  void OnShowPlayUI();
  void ClearProjectiles();
  void OnWeaponInit();
  void OnChange_Weapon() { OnWeaponInit(); }
  void OnChangeWeapon(int id);
  void OnShow_Weapon_True();
  void OnShow_Weapon_False();
  void OnShow_Gunsight_True(eng::Vec3 pos);
  void OnShow_Gunsight_False();
  void OnShow_Subline_True(float angle, float dis);
  void OnShow_Subline_False();
  void AddGold();
  void IsOpenTryOut();
  void OnUpdate_IsPromptHasEnemy();
  void IsPromptEnemy_True() { isPromptEnemy = true; }
  void IsPromptEnemy_False() { isPromptEnemy = false; }
  bool IsChallenge() const { return m_mode_ID == UserData::kModeChallenge; }

  // Building pictures.
  eng::Co IOnCreateLevel();
  void BuildPicture();
  void OnRefreshMap() { BuildPicture(); }
  void OnHasKeyInit(const LevelData* data);
  void OnStartGame_Wall();
  void OnNextMap();

  // Judgement and the challenge clock.
  void OnIsSuccess();
  void OnJudgeNormalLevel();
  void OnJudgeChallenge();
  eng::Co IJudgeNormalLevel();
  eng::Co IJudgeChallenge();
  eng::Co INormalLevelWon();
  eng::Co IChallengeOver();
  void OnShow_ChallengeTime_Update();
  void OnAddChallengeTime(float time);
  void OnClick_StartChallengeGame_Btn();
  void OnNextGame();
  void OnRelive(float time);
  eng::Co IOnRelive(float time);

  // Puts one pooled block at each spot in the live-block container, counting them in the run record;
  // `init` runs each block's Init (a tile build) rather than only placing and tinting it.
  void PlaceBlocks(const std::vector<BlockSpot>& spots, bool init);

  // Live blocks (children of the live-block container that are still in play).
  int LiveBlockCount() const;
  // Whether a block is still in play: shown and not yet gone (one being drawn into a black hole
  // counts).
  bool HasBlockInPlay() const;

 private:
  void OnStart();
  // Stores the keys still flying to the wallet and removes them.
  void SettleKeysInFlight();
  void DestroyChildren(eng::GameObject* container);
  // The stored level's picture as last built (map, tile, the block holding its key), and whether the
  // next build brings it back after an own picture instead of drawing a new one.
  struct BuiltTile {
    int map = -1, row = 0, col = 0;
    bool key = false;
    int keyBlock = -1;
  };
  BuiltTile storedTile_;
  bool rebuildStored_ = false;
  // The level's timed sequences, stopped when the level is left or set up again.
  eng::SequenceHandle buildSeq_, judgeSeq_, wonSeq_, reliveSeq_;
  eng::GameObject* MakeWeapon(const WeaponData& data);
  void ShowClockText();
};
