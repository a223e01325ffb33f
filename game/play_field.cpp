/*
 * Runs a level from set-up to result. Init clears the field and resets the flags, then a coroutine
 * cuts a random tile from the current map and places it as pooled blocks. OnIsSuccess starts a
 * delayed judgement: a normal level ends when no block is left, while a challenge gets a new
 * picture each time it is cleared, until its clock runs out. The flags isJudge, isJudged and
 * isRefreshMap keep judgements from overlapping, and gameState stops the clock while the level is
 * held. Screens, weapons and statistics are reached through the optional hooks of PlayLinks, each
 * tested before it is called.
 */
#include "game/play_field.h"

#include "config/decimal_text.h"
#include "config/game_config.h"
#include "game/level_builder.h"
#include "game/obj_pool.h"
#include "game/play_links.h"
#include "game/block.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "progress/user_data.h"

using eng::GameObject;
using eng::Vec3;

PlayField* PlayField::instance = nullptr;

namespace {
PlayLinks& L() { return PlayLinks::Get(); }
void Show(const eng::Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void SetText(GameObject* o, const std::string& text) {
  if (o && L().SetText) L().SetText(o, text);
}
void SetTextColor(GameObject* o, eng::Color c) {
  if (o && L().SetTextColor) L().SetTextColor(o, c);
}
}  // namespace

// ------------------------------------------------------------------------------------------ lifecycle

void PlayField::Awake() {
  instance = this;
  // A challenge level is never resumed after a restart: the next normal level is played instead.
  int level = UserData::GetRecentLevel();
  // With an interval of 5, for example, a saved level 10 becomes level 11 in normal mode.
  if (level % StaticData::ChallengeModeInterval == 0) {
    UserData::SetRecentMode(UserData::kModeNormal);
    UserData::SetRecentLevel(level + 1);
  }
}

void PlayField::OnDestroy() {
  // Only the current holder clears the pointer, so destroying an older field leaves a newer one
  // registered.
  if (instance == this) instance = nullptr;
}

void PlayField::OnEnable() {
  Show(m_Time_Text_Obj, false);
  Show(m_ChallengeGame_Panel, false);
  Show(m_ChallengeMap_Panel_1, false);
  Show(m_ChallengeMap_Panel_2, false);
  weaponIntervalVar = 1;
  OnStart();
}

void PlayField::Start() {
  if (auto* b = m_StartChallengeGame_Btn_Obj ? m_StartChallengeGame_Btn_Obj->GetComponent<eng::Button>() : nullptr)
    b->onClick.AddListener([this] { OnClick_StartChallengeGame_Btn(); });
}

void PlayField::Update() {
  OnShow_ChallengeTime_Update();
  OnUpdate_IsPromptHasEnemy();
}

// Runs at every enable, so each object is made only while its reference is still empty. The root
// comes first because the walls, the gunsight and the aim line are parented to its containers.
void PlayField::OnStart() {
  if (!gameTra_Obj && gameTra_Tmpl) {
    GameObject* root = GameObject::Instantiate(gameTra_Tmpl.get(), Vec3{0, 0, 0}, Vec3{}, nullptr);
    root->SetActive(true);
    gameTra_Obj = root;
    // The slots are filled by child index, so this order must match the order of the root's
    // children.
    eng::Ref<GameObject>* slots[] = {&m_Player_Tra, &m_Enemy_Tra,  &m_Effect_Tra,
                                     &m_Other_Tra,  &m_Buttle_Tra, &m_DestroyEnemy_Tra};
    for (int i = 0; i < 6; ++i) *slots[i] = root->GetChild(i);
  }
  if (!walls_Obj && walls_Tmpl && m_Other_Tra) {
    walls_Obj = GameObject::Instantiate(walls_Tmpl.get(), Vec3{0, 0, 0}, Vec3{}, m_Other_Tra.get());
    walls_Obj->SetActive(true);
  }
  if (!gunsight_Obj && gunsight_Tmpl && m_Player_Tra) {
    gunsight_Obj = GameObject::Instantiate(gunsight_Tmpl.get(), Vec3{0, 0, 0}, Vec3{}, m_Player_Tra.get());
    gunsight_Obj->SetActive(false);
  }
  if (!subline_Obj && subline_Tmpl && m_Player_Tra) {
    Vec3 at{0, StaticData::startPos_Weapon, 0};
    subline_Obj = GameObject::Instantiate(subline_Tmpl.get(), at, Vec3{}, m_Player_Tra.get());
    subline_Obj->SetActive(true);
    // The bar and the weapon effect are made only together with the aim line; a later enable does
    // not retry them on their own.
    if (bullet_Slider_Tmpl) {
      bullet_Slider_Obj = GameObject::Instantiate(bullet_Slider_Tmpl.get(), at, Vec3{}, m_Player_Tra.get());
      bullet_Slider_Obj->SetActive(true);
    }
    if (weaponEffect_Tmpl && m_Other_Tra) {
      weaponEffect_Obj = GameObject::Instantiate(weaponEffect_Tmpl.get(), at, Vec3{}, m_Other_Tra.get());
      weaponEffect_Obj->SetActive(false);
    }
    // The magazine display is the first child of the bar's first child.
    if (bullet_Slider_Obj && L().SetMagazineDisplay) {
      GameObject* first = bullet_Slider_Obj->GetChild(0);
      if (GameObject* slider = first ? first->GetChild(0) : nullptr) L().SetMagazineDisplay(slider);
    }
  }
  Show(m_Time_Text_Obj, false);
  Show(m_Win_Img_Obj, false);
  Show(m_WinPrompt_Obj, false);
}

// ------------------------------------------------------------------------------------------ levels

void PlayField::DestroyChildren(GameObject* container) {
  if (!container) return;
  // The index rises while children are destroyed, which relies on a destroyed child keeping its
  // place in the list for now. That is also why LiveBlockCount tests destroyed().
  for (int i = 0; i < container->childCount(); ++i) GameObject::Destroy(container->GetChild(i));
}

int PlayField::LiveBlockCount() const {
  if (!m_Enemy_Tra) return 0;
  int n = 0;
  // Inactive children count as well, unlike in IJudgeNormalLevel, which looks for active ones.
  for (int i = 0; i < m_Enemy_Tra->childCount(); ++i)
    if (!m_Enemy_Tra->GetChild(i)->destroyed()) ++n;
  return n;
}

// Sets up the level saved in UserData. It returns before any block exists, since IOnCreateLevel
// waits first, so callers can't count blocks right after it.
void PlayField::Init() {
  DestroyChildren(m_DestroyEnemy_Tra.get());
  DestroyChildren(m_Enemy_Tra.get());
  isRefreshMap = isStartChallenge = isStart = isJudge = isSuccess = isJudged = false;
  isPromptEnemy = true;
  gameState = kStatePlaying;
  m_mode_ID = UserData::GetRecentMode();
  m_level_ID = UserData::GetRecentLevel();
  if (GameConfig::Instance) {
    StageCache& sc = GameConfig::Instance->stageCache;
    // The run record has to be empty before the build: PlaceBlocks adds to its block count, and
    // BuildPicture picks the key's block from that count.
    sc.reset();
    sc.modeid = m_mode_ID;
    sc.stageid = m_level_ID;
  }
  const LevelData* data = ConfigTables::GetLevelData(0, m_level_ID);
  // A missing record or a zero gives 1, and a missing or empty value gives "10", so gold can be
  // added even for a level without data.
  fallGoldNum = data && data->fallGoldNum != 0 ? data->fallGoldNum : 1;
  fallGoldValue = data && !data->fallGoldValue.empty() ? data->fallGoldValue : "10";
  OnHasKeyInit(data);
  StartCoroutine(IOnCreateLevel());
  if (L().IsShowInterstitial) L().IsShowInterstitial(StaticData::AD_NewGameVar);
  isStart = true;
  // Levels 1 and 2 force the first and second start weapon. This only changes the saved choice;
  // OnWeaponInit must run afterwards to put the weapon on the field.
  if (m_mode_ID == UserData::kModeNormal && (m_level_ID == 1 || m_level_ID == 2))
    UserData::SetRecentWeapon(StaticData::startWeaponIDs[m_level_ID - 1]);
}

// Prepares the controls, the shots and the weapon for play, but builds no picture; that is Init's
// work.
void PlayField::OnStartGame() {
  OnShowPlayUI();
  ClearProjectiles();
  OnWeaponInit();
  IsOpenTryOut();
}

void PlayField::OnShowPlayUI() {
  // The mode is read from m_mode_ID, so that must be up to date before this call, as OnNextGame
  // ensures.
  if (!IsChallenge()) {
    Show(weaponEffect_Obj, false);
    Show(m_Time_Text_Obj, false);
    Show(m_ChallengeGame_Panel, false);
    weaponIntervalVar = 1;
    return;
  }
  Show(weaponEffect_Obj, true);
  // The clock is filled here but stands still until the start button sets isStartChallenge.
  challengeTime = static_cast<float>(StaticData::ChallengeModeTime);
  curScale = 1;
  scaleState = 0;
  if (m_Time_Text_Obj) {
    m_Time_Text_Obj->SetActive(true);
    m_Time_Text_Obj->transform().SetLocalScale(1.f);
  }
  ShowClockText();
  Show(m_ChallengeGame_Panel, true);
  Show(m_StartChallengeGame_Btn_Obj, true);
  weaponIntervalVar = 0.5f;
}

void PlayField::ClearProjectiles() { DestroyChildren(m_Buttle_Tra.get()); }

GameObject* PlayField::MakeWeapon(const WeaponData& data) {
  GameObject* tmpl = GameAssets::LoadObj(data.prefab);
  if (!tmpl || !m_Player_Tra) return nullptr;
  GameObject* w = GameObject::Instantiate(tmpl, Vec3{0, StaticData::startPos_Weapon, 0}, Vec3{}, m_Player_Tra.get());
  // The weapon is inactive while its data is handed over, so it is switched on only once it has
  // been set up.
  w->SetActive(false);
  if (L().InitWeapon) L().InitWeapon(w, data);
  w->SetActive(true);
  return w;
}

void PlayField::OnWeaponInit() {
  if (weaponObj) GameObject::Destroy(weaponObj.get());
  weaponObj = nullptr;
  const WeaponData* data = ConfigTables::GetWeaponData(UserData::GetRecentWeapon());
  bool forbidden = false;
  if (data && data->IsTryOut()) {
    // The remaining use is refreshed before it is read, so a try-out that has run out is caught
    // here. Try-out weapons skip the challenge bar, which is tested only for the others.
    UserData::RefreshWeaponUseTime(data->id);
    forbidden = UserData::GetWeaponUseTime(data->id) <= 0;
  } else if (data) {
    forbidden = IsChallenge() && data->IsBarredFromChallenge();
  }
  if (!data || forbidden) {
    // The fallback is saved too, so the refused weapon does not come back at the next level.
    UserData::SetRecentWeapon(StaticData::startWeaponID);
    data = ConfigTables::GetWeaponData(StaticData::startWeaponID);
  }
  if (data) weaponObj = MakeWeapon(*data);
}

void PlayField::OnChangeWeapon(int id) {
  const WeaponData* data = ConfigTables::GetWeaponData(id);
  if (!data) return;
  // A refused change returns before anything is destroyed, so the current weapon stays in hand and
  // the saved choice is untouched.
  if (IsChallenge() && data->IsBarredFromChallenge()) return;
  if (weaponObj) GameObject::Destroy(weaponObj.get());
  UserData::SetRecentWeapon(id);
  weaponObj = MakeWeapon(*data);
}

void PlayField::OnShow_Weapon_True() { Show(weaponObj, true); }
void PlayField::OnShow_Weapon_False() { Show(weaponObj, false); }

void PlayField::OnShow_Gunsight_True(Vec3 pos) {
  if (!gunsight_Obj) return;
  gunsight_Obj->SetActive(true);
  gunsight_Obj->transform().SetPosition(pos);
}
void PlayField::OnShow_Gunsight_False() { Show(gunsight_Obj, false); }

void PlayField::OnShow_Subline_True(float angle, float dis) {
  if (!subline_Obj) return;
  subline_Obj->transform().SetLocalEulerAngles({0, 0, angle});
  // The line has four dots. Missing ones are cloned from child 0, which keeps its own size and
  // place; without a child 0 there is nothing to clone and the loop ends.
  for (int i = 0; i < 4; ++i) {
    GameObject* dot = subline_Obj->GetChild(i);
    if (!dot) {
      GameObject* base = subline_Obj->GetChild(0);
      if (!base) return;
      dot = GameObject::Instantiate(base, subline_Obj.get());
    }
    dot->SetActive(true);
    if (i >= 1) {
      // Dots shrink and spread along the line. For i = 2 and dis = 0.5 the scale is 0.45 - 0.16 =
      // 0.29 and the height 0.3 + 0.45 = 0.75. A dis above 1 counts as 1, so the last dot goes no
      // further than 1.65.
      dot->transform().SetLocalScale(0.45f - 0.08f * i);
      dot->transform().SetLocalPosition({0, 0.3f + 0.45f * i * std::min(dis, 1.f), 0});
    }
  }
}

void PlayField::OnShow_Subline_False() {
  if (!subline_Obj) return;
  // Starts at 1, so the first dot stays visible.
  for (int i = 1; i < subline_Obj->childCount(); ++i) subline_Obj->GetChild(i)->SetActive(false);
}

void PlayField::AddGold() {
  if (!GameConfig::Instance) return;
  StageCache& sc = GameConfig::Instance->stageCache;
  // Amounts are decimal text, added as numbers and written back: "990" and "10" make 1000. Text
  // that can't be read counts as 0.
  double sum = DecimalText::Parse(sc.gold).value_or(0) + DecimalText::Parse(fallGoldValue).value_or(0);
  sc.gold = DecimalText::Format(sum);
}

void PlayField::IsOpenTryOut() {
  if (StaticData::isOpenTryOut == 0 || !UserData::IsRecentMode(UserData::kModeNormal)) return;
  // The draw runs from 0 to 10000, so openTryOut is a chance in about ten thousand: 2500 opens the
  // offer roughly one time in four.
  if (eng::Random::Range(0, 10001) < StaticData::openTryOut && L().OpenTryOut) L().OpenTryOut();
}

void PlayField::OnUpdate_IsPromptHasEnemy() {
  if (!isStart || !isPromptEnemy || !m_Enemy_Tra) return;
  int n = LiveBlockCount();
  // Zero blocks is ignored because the field is also empty before the picture is built; using up
  // the prompt then would leave none for the last blocks.
  if (n < 1 || n > StaticData::promptEnemyNum) return;
  // Cleared before the animations start, so they are opened once per picture and not every frame.
  // BuildPicture arms the prompt again.
  isPromptEnemy = false;
  for (int i = 0; i < m_Enemy_Tra->childCount(); ++i)
    if (auto* e = m_Enemy_Tra->GetChild(i)->GetComponent<Block>()) e->Open_PromptAnim();
}

// ------------------------------------------------------------------------------------------ building

eng::Co PlayField::IOnCreateLevel() {
  co_await eng::Wait(0.1);
  BuildPicture();
  // A challenge starts with its first picture (the refreshed pictures that follow are the same run).
  if (IsChallenge() && L().OnStatistic_ChallengeGame_Start) L().OnStatistic_ChallengeGame_Start();
}

void PlayField::OnHasKeyInit(const LevelData* data) {
  isHasKey = LevelHoldsKey(m_mode_ID, m_level_ID, data ? data->awardKeyOdds : 10000);
}

// Builds one random tile of the current map. It serves both the first picture of a level and each
// refresh of a challenge. Without a map, a texture or a block container it returns and adds no
// blocks.
void PlayField::BuildPicture() {
  isPromptEnemy = true;
  int id = ConfigTables::GetRecentMapID(0);
  UserData::SetRecentMap(id);
  const MapData* map = ConfigTables::GetMapData(UserData::GetRecentMap());
  if (!map) {
    eng::Log::Write("ZK_Game: no map " + std::to_string(id));
    return;
  }
  map_Texture = GameAssets::LoadTexture2D(map->sprite);
  if (!map_Texture || !m_Enemy_Tra) return;
  // The upper bound is left out of the draw, so a map of 3 rows gives row 0, 1 or 2.
  int r = eng::Random::Range(0, map->rowSum);
  int c = eng::Random::Range(0, map->colSum);
  PlaceBlocks(TileBlocks(*map_Texture, map->rowSum, map->colSum, r, c, distance, StaticData::startPos_Map), true);
  // Must follow PlaceBlocks, which creates both the children and the count. With 80 blocks
  // counted, the pick is a child index from 0 to 79. With none counted, no key is handed out.
  if (isHasKey && GameConfig::Instance && GameConfig::Instance->stageCache.blocks > 0) {
    int pick = eng::Random::Range(0, GameConfig::Instance->stageCache.blocks);
    if (GameObject* holder = m_Enemy_Tra->GetChild(pick))
      if (auto* e = holder->GetComponent<Block>()) e->isHasKey = true;
  }
}

void PlayField::PlaceBlocks(const std::vector<BlockSpot>& spots, bool init) {
  if (!ObjPool::instance || !m_Enemy_Tra) return;
  StageCache* sc = GameConfig::Instance ? &GameConfig::Instance->stageCache : nullptr;
  for (const BlockSpot& s : spots) {
    GameObject* b = ObjPool::instance->GetPoolObj_Enemy();
    // When the pool gives nothing, the remaining spots stay empty. The count below rises only for
    // blocks really placed.
    if (!b) break;
    b->SetParent(m_Enemy_Tra.get(), false);
    b->SetActive(true);
    if (auto* e = b->GetComponent<Block>()) {
      if (init) {
        e->Init(s.localPos, s.color);
      } else {
        b->transform().SetLocalPosition(s.localPos);
        e->SetColor(s.color);
      }
    }
    if (sc) ++sc->blocks;
  }
}

void PlayField::OnStartGame_Wall() {
  if (!walls_Obj) return;
  CameraPort& cam = CameraPort::Current();
  // The screen's far corner in world units gives the half width and half height, which holds only
  // while the camera is centred on the origin.
  Vec3 corner = cam.ScreenToWorldPoint({cam.ScreenSize().x, cam.ScreenSize().y, 0});
  GameSize_x = corner.x;
  GameSize_y = corner.y;
  float W = GameSize_x, H = GameSize_y;
  if (GameObject* left = walls_Obj->GetChild(0)) {
    // A wall one unit thick is centred half a unit outside the edge, so its inner face lies on the
    // edge. With W = 3 and H = 5 the left wall is centred at x = -3.5, covers -4 to -3 and is 11
    // high.
    left->transform().SetLocalScale({1, (H + 0.5f) * 2, 1});
    left->transform().SetPosition({-(W + 0.5f), 0, 0});
  }
  if (GameObject* right = walls_Obj->GetChild(1)) {
    right->transform().SetLocalScale({1, (H + 0.5f) * 2, 1});
    right->transform().SetPosition({W + 0.5f, 0, 0});
  }
  if (GameObject* top = walls_Obj->GetChild(2)) {
    // The top wall also covers the thickness of both side walls: W = 3 gives a width of 8. No wall
    // is placed at the bottom.
    top->transform().SetLocalScale({(W + 1) * 2, 1, 1});
    top->transform().SetPosition({0, H + 0.5f, 0});
  }
}

void PlayField::OnNextMap() {
  // Shows the whole picture of map mapId, not one tile, then steps to the next id and wraps to 0
  // after the last. An empty map list gives 0, which avoids a division by zero.
  DestroyChildren(m_Enemy_Tra.get());
  if (const MapData* map = ConfigTables::GetMapData(mapId))
    if (auto tex = GameAssets::LoadTexture2D(map->sprite))
      PlaceBlocks(PictureBlocks(*tex, distance, StaticData::startPos_Map), false);
  int count = static_cast<int>(ConfigTables::mapConfig.maps.size());
  mapId = count > 0 ? (mapId + 1) % count : 0;
}

// ------------------------------------------------------------------------------------------ judgement

void PlayField::OnIsSuccess() {
  // A level is judged once: a late break must not end it a second time.
  if (isJudge || isRefreshMap || isJudged) return;
  if (IsChallenge())
    OnJudgeChallenge();
  else
    OnJudgeNormalLevel();
}

void PlayField::OnJudgeNormalLevel() { StartCoroutine(IJudgeNormalLevel()); }
void PlayField::OnJudgeChallenge() { StartCoroutine(IJudgeChallenge()); }

eng::Co PlayField::IJudgeNormalLevel() {
  // Set before the wait, so further breaks during the half second start no second judgement.
  isJudge = true;
  co_await eng::Wait(0.5);
  gameState = kStateHeld;
  // A block still in play (one being drawn into a black hole included) keeps the level open.
  if (m_Enemy_Tra)
    for (int i = 0; i < m_Enemy_Tra->childCount(); ++i) {
      GameObject* b = m_Enemy_Tra->GetChild(i);
      if (b->activeSelf() && !b->destroyed()) {
        // No wait lies between the hold above and this release, so a level that goes on is never
        // seen as held by Update.
        gameState = kStatePlaying;
        isJudge = false;
        co_return;
      }
    }
  isJudge = false;
  // From here OnIsSuccess ignores every call until Init clears the flag. gameState stays held as
  // well.
  isJudged = true;
  UserData::SetUnlockedMap(UserData::GetRecentMap(), 1, 0);
  // The steps are timed from the start of the judgement: the player container is hidden at 1.5 s,
  // the win image moves at 2.0 s, the prompt shows at 2.5 s, and INormalLevelWon opens the result
  // at 3.5 s.
  co_await eng::Wait(1.0);
  Show(m_Player_Tra, false);
  if (L().OnSuccess_Object_False) L().OnSuccess_Object_False();
  if (m_Win_Img_Obj) {
    m_Win_Img_Obj->SetActive(true);
    m_Win_Img_Obj->transform().SetLocalPosition(winImg_StartPos);
  }
  co_await eng::Wait(0.5);
  if (L().OnCameraSize_GameWin) L().OnCameraSize_GameWin();
  if (m_Win_Img_Obj) eng::Tweens::DOLocalMove(m_Win_Img_Obj->transform(), winImg_EndPos, 0.5f);
  co_await eng::Wait(0.5);
  Show(m_WinPrompt_Obj, true);
  isSuccess = true;
  StartCoroutine(INormalLevelWon());
}

eng::Co PlayField::INormalLevelWon() {
  Vibration::StartBurst(1);
  co_await eng::Wait(1.0);
  // Pickups still on the field are ended through their own OnDestroyObj, not by destroying the
  // objects directly.
  if (m_Effect_Tra)
    for (int i = 0; i < m_Effect_Tra->childCount(); ++i)
      if (auto* g = m_Effect_Tra->GetChild(i)->GetComponent<GoldPickup>()) g->OnDestroyObj();
  DestroyChildren(m_DestroyEnemy_Tra.get());
  // Undoes what IJudgeNormalLevel hid or showed, so that the field is back in its usual state
  // before the result opens.
  Show(m_Player_Tra, true);
  Show(m_WinPrompt_Obj, false);
  Show(m_Win_Img_Obj, false);
  if (L().OnSuccess_Object_True) L().OnSuccess_Object_True();
  if (L().OnCameraSize_GameWinEnd) L().OnCameraSize_GameWinEnd();
  if (L().OnStatistic_ChallengeGame_Win) L().OnStatistic_ChallengeGame_Win();
  if (L().ShowWin) L().ShowWin();
}

// Reached both when a block breaks and when the clock runs out. Time left means play goes on, with
// a new picture if the field is empty; no time left ends the challenge.
eng::Co PlayField::IJudgeChallenge() {
  isJudge = true;
  co_await eng::Wait(0.1);
  gameState = kStateHeld;
  // The clock is read after the wait. If it runs out meanwhile, OnIsSuccess drops that call
  // because isJudge is set, and this running judgement ends the challenge instead.
  if (challengeTime > 0) {
    gameState = kStatePlaying;
    if (LiveBlockCount() == 0) OnRefreshMap();
  }
  isJudge = false;
  if (gameState == kStateHeld) {
    isJudged = true;
    isSuccess = true;
    StartCoroutine(IChallengeOver());
  }
}

// Clears the play view and offers the relive. isJudged stays set, so shots still in flight change
// nothing until IOnRelive or Init clears it.
eng::Co PlayField::IChallengeOver() {
  isSuccess = true;
  co_await eng::Wait(0.5);
  Show(m_ChallengeMap_Panel_2, false);
  Show(m_Player_Tra, true);
  Show(m_WinPrompt_Obj, false);
  Show(m_Win_Img_Obj, false);
  if (L().OnSuccess_Object_True) L().OnSuccess_Object_True();
  if (L().OnStatistic_ChallengeGame_ChallengeWin) L().OnStatistic_ChallengeGame_ChallengeWin();
  if (L().OpenRelive) L().OpenRelive();
}

void PlayField::ShowClockText() { SetText(m_Time_Text_Obj.get(), TimeTexts::GetTimeText_Minute(challengeTime)); }

void PlayField::OnShow_ChallengeTime_Update() {
  // Without the hook the main screen counts as being on top, so the clock still runs.
  bool mainOnTop = L().IsMainScreenTop ? L().IsMainScreenTop() : true;
  if (!mainOnTop || !IsChallenge() || isRefreshMap || !isStartChallenge || gameState != kStatePlaying) return;
  // The frame that brings the time to zero or below only subtracts; the next one gets here.
  // Holding gameState then stops this method at its first test, so the end is reported once.
  if (challengeTime <= 0) {
    gameState = kStateHeld;
    OnIsSuccess();
  } else {
    challengeTime -= eng::Time::deltaTime();
  }
  if (challengeTime < 10) {
    SetTextColor(m_Time_Text_Obj.get(), eng::Color::Red());
    float step = eng::Time::deltaTime() * timeAnim_ScaleSpeed;
    // In the last ten seconds the text pulses between scale 1 and 1.5. At a speed of 2 per second
    // each way takes about 0.25 s, so one pulse lasts about half a second.
    if (scaleState == 0) {
      curScale += step;
      if (curScale >= timeAnim_EndScale) scaleState = 1;
    } else {
      curScale -= step;
      if (curScale <= 1) scaleState = 0;
    }
    if (m_Time_Text_Obj) m_Time_Text_Obj->transform().SetLocalScale(curScale);
  } else {
    // Needed when a relive lifts the time back to 10 or more in the middle of a pulse.
    if (curScale != 1) {
      curScale = 1;
      if (m_Time_Text_Obj) m_Time_Text_Obj->transform().SetLocalScale(1.f);
    }
    SetTextColor(m_Time_Text_Obj.get(), eng::Color::White());
  }
  ShowClockText();
}

void PlayField::OnAddChallengeTime(float time) {
  challengeTime += time;
  gameState = kStatePlaying;
}

void PlayField::OnClick_StartChallengeGame_Btn() {
  isStartChallenge = true;
  Vibration::PlayShake_Success();
  Show(m_ChallengeGame_Panel, false);
}

void PlayField::OnNextGame() {
  int level = UserData::GetRecentLevel() + 1;
  UserData::SetRecentLevel(level);
  // With an interval of 5, for example, level 9 leads to 10 as a challenge, and 10 leads to 11 as
  // a normal level.
  UserData::SetRecentMode(level % StaticData::ChallengeModeInterval == 0 ? UserData::kModeChallenge
                                                                         : UserData::kModeNormal);
  // Copied before OnShowPlayUI, which chooses its layout by m_mode_ID; Init would set both only
  // later.
  m_mode_ID = UserData::GetRecentMode();
  m_level_ID = UserData::GetRecentLevel();
  OnShowPlayUI();
  ClearProjectiles();
  Init();
  // Comes after Init, which may change the saved weapon on the first two levels.
  OnWeaponInit();
  IsOpenTryOut();
}

void PlayField::OnRelive(float time) { StartCoroutine(IOnRelive(time)); }

eng::Co PlayField::IOnRelive(float time) {
  Show(m_Player_Tra, true);
  if (L().OnSuccess_Object_True) L().OnSuccess_Object_True();
  Show(m_WinPrompt_Obj, false);
  // Blocks judgement and stops the clock while the added time is being shown.
  isRefreshMap = true;
  ClearProjectiles();
  eng::Ref<GameObject> badge;
  if (timeAdd_Tmpl) {
    badge = GameObject::Instantiate(timeAdd_Tmpl.get(), gameObject());
    badge->transform().SetLocalPosition({0, 0, 0});
    badge->SetActive(true);
    if (GameObject* label = badge->GetChild(2)) {
      // Fractions of a second are dropped: 90.7 becomes "01:30".
      int t = static_cast<int>(time);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%02d:%02d", t / 60, t % 60);
      SetText(label, buf);
    }
  }
  co_await eng::Wait(0.5);
  if (badge && m_Time_Text_Obj) {
    // Move and shrink both last 0.5 s, the same as the wait before the badge is destroyed, so it
    // vanishes on reaching the clock.
    eng::Tweens::DOMove(badge->transform(), m_Time_Text_Obj->transform().position(), 0.5f);
    eng::Tweens::DOScale(badge->transform(), 0.f, 0.5f);
  }
  co_await eng::Wait(0.5);
  if (badge) GameObject::Destroy(badge.get());
  // The time is added only now, when the badge has arrived. isStartChallenge is still set, so the
  // clock runs on without another press of the start button.
  OnAddChallengeTime(time);
  isSuccess = false;
  // Lets the level be judged again; left set, neither a cleared picture nor a second run-out of
  // the clock would have any effect.
  isJudged = false;
  isRefreshMap = false;
}
