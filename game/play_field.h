#pragma once
// The play field: its containers, the level being played, equipping weapons, the aim marks, the gold
// taken, building pictures into blocks, judging the level and the challenge clock.
#include <memory>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "game/level_builder.h"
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
  float challengeTime = 0;
  float curScale = 1;
  int scaleState = 0;
  float timeAnim_EndScale = 1.5f, timeAnim_ScaleSpeed = 2;
  float distance = 0.15f;
  bool isHasKey = false;
  std::shared_ptr<eng::Texture> map_Texture;
  int mapId = 0;
  float GameSize_x = 0, GameSize_y = 0;
  bool isStart = false, isJudge = false, isSuccess = false;
  // Playing, or held: a judgement holds the level, or the challenge clock ran out.
  static constexpr int kStatePlaying = 0, kStateHeld = 1;
  int gameState = kStatePlaying;
  bool isRefreshMap = false, isStartChallenge = false, isPromptEnemy = false;
  // The level's outcome is decided (cleared, or the challenge clock ran out): blocks that break after
  // that (shots still in flight) change nothing until the next level or a relive.
  bool isJudged = false;

  // Lifecycle.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Levels.
  void Init();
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

 private:
  void OnStart();
  void DestroyChildren(eng::GameObject* container);
  eng::GameObject* MakeWeapon(const WeaponData& data);
  void ShowClockText();
};
