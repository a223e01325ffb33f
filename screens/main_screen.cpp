/*
 * Runs the home view and the play HUD as one screen, switched by showing and hiding groups of
 * objects. Init() creates the play field once and sets the home view; ShowPlayView() turns to the
 * level, and after half a second the progress display is filled. The field and the weapons call
 * back through PlayLinks and WeaponLinks, which Awake() fills and OnDestroy() empties, while
 * Update() moves the camera by CameraState, checks the notifications and takes the level's events.
 * Pausing works through the global time scale, so leaving a paused level has to go through
 * OnResume() first.
 */
#include "screens/main_screen.h"

#include "config/achievements.h"
#include "config/config_records.h"
#include "config/config_tables.h"
#include "config/economy.h"
#include "config/game_assets.h"
#include "config/game_config.h"
#include "config/screen_id.h"
#include "screens/arsenal_screen.h"

#include <cmath>

#include "config/decimal_text.h"
#include "config/static_data.h"
#include "game/level_model.h"
#include "game/play_field.h"
#include "game/play_links.h"

#include "config/game_config.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "platform/window/app_events.h"
#include "progress/user_data.h"

#include "screens/aim_hint.h"
#include "screens/wallet_bar.h"
#include "ui/game_settings.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#include "ui/widgets.h"
#include "ui/world_bar.h"
#include "weapons/weapon_view.h"

using eng::GameObject;
using eng::Vec3;
// -------------------------------------------------------------------------------------- lifecycle

void MainScreen::Awake() {
  // The links below are global and can be called after this screen is gone, so the callbacks look
  // up the static instance at each call instead of capturing this.
  instance = this;
  PlayLinks& l = PlayLinks::Get();
  l.SetMagazineDisplay = [](GameObject* slider) {
    if (instance) instance->SetMagazineDisplay(slider);
  };
  l.OnSuccess_Object_False = [] {
    if (instance) instance->OnSuccess_Object_False();
  };
  l.OnSuccess_Object_True = [] {
    if (instance) instance->OnSuccess_Object_True();
  };
  l.OnCameraSize_GameWin = [] {
    if (instance) instance->OnCameraSize_GameWin();
  };
  l.OnCameraSize_GameWinEnd = [] {
    if (instance) instance->OnCameraSize_GameWinEnd();
  };
  WeaponLinks& hud = WeaponLinks::Get();
  hud.OnShow_BulletProgress = [](int type, float sum, float cur) {
    if (instance) instance->OnShow_BulletProgress(type, sum, cur);
  };
  hud.OnPromptAnim = [](int type) {
    if (instance) instance->OnPromptAnim(type);
  };
  hud.OnKillPromptAnim = [] {
    if (instance) instance->OnKillPromptAnim();
  };
}

// Gives back the global state this screen still holds, whichever screen is registered by then. The
// links are emptied only while this screen is still the instance, so destroying an old one after a
// new one has woken does not cut off the new one's callbacks.
void MainScreen::OnDestroy() {
  if (resumedListener_) eng::AppEvents::Remove(resumedListener_);
  resumedListener_ = 0;
  // The time scale outlives the screen; left at 0 it would keep the next one frozen.
  if (isPaused) eng::Time::setTimeScale(pauseSavedScale_);
  isPaused = false;
  if (pausePanel_) eng::GamePause::RemovePanel(pausePanel_);
  pausePanel_ = 0;
  promptAnim.Kill();
  cameraMove_.Kill();
  if (instance != this) return;
  instance = nullptr;
  PlayLinks& l = PlayLinks::Get();
  l.SetMagazineDisplay = nullptr;
  l.OnSuccess_Object_False = l.OnSuccess_Object_True = nullptr;
  l.OnCameraSize_GameWin = l.OnCameraSize_GameWinEnd = nullptr;
  WeaponLinks& hud = WeaponLinks::Get();
  hud.OnShow_BulletProgress = nullptr;
  hud.OnPromptAnim = nullptr;
  hud.OnKillPromptAnim = nullptr;
}

void MainScreen::Start() {
  ui::OnClick(m_StartGame_Btn_Obj, [this] { OnClick_StartGame_Btn(); });
  ui::OnClick(m_OpenArsenal_Btn, [this] { OnClick_OpenArsenal_Btn(); });
  ui::OnClick(m_Achieve_Btn_Obj, [this] { OnClick_Achieve_Btn(); });
  ui::OnClick(m_Rank_Btn_Obj, [this] { OnClick_Rank_Btn(); });
  ui::OnClick(m_Handbook_Btn_Obj, [this] { OnClick_Handbook_Btn(); });
  ui::OnClick(m_OpenLeft_Btn_Obj, [this] { OnClick_OpenLeft_Btn(); });
  ui::OnClick(m_CloseLeft_Btn_Obj, [this] { OnClick_CloseLeft_Btn(); });
  ui::OnClick(m_Pause_Btn, [this] { OnPause(); });
  ui::OnClick(m_Resume_Btn, [this] { OnResume(); });
  ui::OnClick(m_Home_Btn, [this] { OnClick_Home_Btn(); });
  ui::OnClick(m_PauseSetting_Btn, [this] { OnClick_PauseSetting_Btn(); });
  ui::OnClick(m_QuitYes_Btn, [this] { OnClick_QuitYes_Btn(); });
  ui::OnClick(m_QuitNo_Btn, [this] { OnCloseQuit(); });
  // Coming back to the window gives the game its time back; under the pause panel it stays stopped.
  resumedListener_ = eng::AppEvents::OnResumed([this] {
    if (isPaused) eng::Time::setTimeScale(0.f);
  });
  // Leaving the window during a level opens the same pause panel the back key opens.
  pausePanel_ = eng::GamePause::AddPanel([this] { return OnLeaveWindow(); });
  if (!UIManager::GetUi(ScreenId::UI_Arsenal)) ui::Show(m_OpenArsenal_Btn, false);
  ShowHomeButtons(ui::IsShown(m_StartGame_Btn_Obj));
}

void MainScreen::ShowHomeButtons(bool on) {
  // The album and achievements belong to the home view (during play they would sit over the aim
  // line); a button whose screen this build does not have would lead nowhere and is not shown.
  ui::Show(m_Achieve_Btn_Obj, on && UIManager::GetUi(ScreenId::UI_Achieve));
  ui::Show(m_Handbook_Btn_Obj, on && UIManager::GetUi(ScreenId::UI_Handbook));
}

void MainScreen::Update() {
  OnUpdate_Camera();
  OnShow_RedDot();
  ReadLevelEvents();
}

void MainScreen::ReadLevelEvents() {
  for (LevelEvent e : LevelModel::Current().TakeEvents()) {
    switch (e) {
      case LevelEvent::BlockBroken: OnShow_GameProgress(); break;
      case LevelEvent::Won:
      case LevelEvent::TimeUp:
        // The level is decided: the arsenal opened a moment before closes, so the result (or the
        // challenge-over dialog) never opens under it and the next level never starts with it open.
        if (ArsenalScreen::instance && ui::IsShown(ArsenalScreen::instance->gameObject()))
          UIManager::CloseUIByID(ScreenId::UI_Arsenal);
        break;
      default: break;
    }
  }
}

void MainScreen::OpenPanel() {
  Init();
  UIParent::OpenPanel();
  GameSettings::RefreshMusic();
}

// Null until Init() has made the field, and also when the template carries no PlayField, so
// callers test the result.
PlayField* MainScreen::Game() const {
  if (gameObj)
    if (auto* g = gameObj->GetComponent<PlayField>()) return g;
  return nullptr;
}

eng::Camera* MainScreen::MainCamera() const {
  if (GameConfig::Instance && GameConfig::Instance->MainCamera) return GameConfig::Instance->MainCamera.get();
  return eng::Camera::main();
}

// ------------------------------------------------------------------------------------------ opening

void MainScreen::CloseLeft() {
  ui::Show(m_OpenLeft_Btn_Obj, false);
  ui::Show(m_Left_Obj, false);
}

// Puts everything back to the home view, both on opening and from LeaveLevel(). The play field is
// made only while gameObj is empty; later calls reuse it, which is why LeaveLevel() resets the
// field itself before calling this.
void MainScreen::Init() {
  ui::Show(m_Panel_Obj, false);
  ui::Show(m_Pause_Obj, false);
  ui::Show(m_Quit_Obj, false);
  CloseLeft();
  ui::Show(m_PromptAnim_Obj, false);
  ui::Show(m_Deleteall_Text_Obj, StaticData::deleteall == 1);
  CameraState = 0;
  CameraSize = StaticData::cameraSize_Init;
  if (eng::Camera* cam = MainCamera()) cam->orthographicSize = StaticData::cameraSize_Init;
  ui::Show(m_NameIcon_Obj, true);
  ui::Show(m_StartGame_Btn_Obj, true);
  ShowHomeButtons(true);
  if (!gameObj && m_Game_Tmpl) {
    GameObject* field = GameObject::Instantiate(m_Game_Tmpl.get(), m_Play_Tra.get());
    field->SetActive(false);
    if (auto* g = field->GetComponent<PlayField>()) {
      g->m_Time_Text_Obj = m_Time_Text_Obj.get();
      g->m_ChallengeGame_Panel = m_ChallengeGame_Panel.get();
      g->m_StartChallengeGame_Btn_Obj = m_StartChallengeGame_Btn_Obj.get();
    }
    gameObj = field;
    field->SetActive(true);
    field->transform().SetLocalPosition({0, 0, 0});
    if (PlayField* g = Game()) g->Init();
  }
  ui::Show(m_Play_UI_Obj, false);
  if (PlayField* g = Game()) g->OnShow_Weapon_False();
}

// ------------------------------------------------------------------------------------------ buttons

// The home screen's title, Play button and side buttons give way to the play view.
void MainScreen::ShowPlayView() {
  CameraState = 1;
  ui::Show(m_NameIcon_Obj, false);
  ui::Show(m_StartGame_Btn_Obj, false);
  ShowHomeButtons(false);
  CloseLeft();
  OnShow_PlayUI_True();
}

// Without a field nothing changes and the home view stays. The view is switched before the field
// starts; the progress display reads the level only half a second later, when OnStartGame() has
// run.
void MainScreen::OnClick_StartGame_Btn() {
  PlayField* g = Game();
  if (!g) return;
  UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
  ShowPlayView();
  g->OnStartGame();
}

void MainScreen::OnClick_OpenArsenal_Btn() {
  // Not once the level is decided: the win runs on to its result.
  if (PlayField::instance && !PlayField::Level().May(LevelAction::OpenArsenal)) return;
  UIManager::OpenUI(ScreenId::UI_Arsenal, ScreenId::UI_None);
}

void MainScreen::OnClick_Achieve_Btn() {
  Achievements::SetProgress("weaponSum", ConfigTables::GetHasWeaponSum());
  UIManager::OpenUI(ScreenId::UI_Achieve, ScreenId::UI_None);
}

void MainScreen::OnClick_Handbook_Btn() { UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None); }
void MainScreen::OnClick_OpenLeft_Btn() { CloseLeft(); }
void MainScreen::OnClick_CloseLeft_Btn() { CloseLeft(); }

void MainScreen::OnNextGame() {
  ShowPlayView();
  if (PlayField* g = PlayField::instance) g->OnNextGame();
}

void MainScreen::OnNextMap() {
  if (PlayField* g = PlayField::instance) g->OnNextMap();
}

// ------------------------------------------------------------------------------------------- pause

bool MainScreen::IsPlaying() const {
  if (!ui::IsShown(m_Play_UI_Obj) || ui::IsShown(m_StartGame_Btn_Obj) || ui::IsShown(m_Panel_Obj)) return false;
  // Nothing covers it (a toast lying over the level does not count).
  if (PlayLinks::Get().IsMainScreenTop ? !PlayLinks::Get().IsMainScreenTop()
                                       : UIManager::CurUIID() != ScreenId::UI_Main)
    return false;
  PlayField* g = Game();
  return g && !g->IsSuccess() && PlayField::Level().May(LevelAction::Pause);
}

// The cases go from the topmost layer down: pause panel, quit prompt, home view, then level.
// Returning false says the key was not used here, for instance while the win panel is up.
bool MainScreen::OnBack() {
  if (isPaused) {
    OnResume();
    return true;
  }
  if (ui::IsShown(m_Quit_Obj)) {
    OnCloseQuit();
    return true;
  }
  if (kCanQuit && IsHomeView()) {
    OnShowQuit();
    return true;
  }
  if (!IsPlaying()) return false;
  OnPause();
  return true;
}

void MainScreen::OnPause() {
  if (isPaused || !IsPlaying()) return;
  isPaused = true;
  // Remembers a slowed game too: 0.5 comes back as 0.5. A scale of 0 is replaced by 1, since
  // restoring 0 would leave the level stopped.
  pauseSavedScale_ = eng::Time::timeScale() > 0 ? eng::Time::timeScale() : 1.f;
  eng::Time::setTimeScale(0.f);
  eng::Input::CancelAll();
  ui::Show(m_Pause_Obj, true);
  if (m_Pause_Obj) m_Pause_Obj->SetAsLastSibling();
}

void MainScreen::OnResume() {
  if (!isPaused) return;
  isPaused = false;
  ui::Show(m_Pause_Obj, false);
  if (WalletBar::instance && WalletBar::instance->isSetting) WalletBar::instance->OnShow_SettingUI_False();
  // A scale that something else has set in the meantime is left alone.
  if (eng::Time::timeScale() == 0.f) eng::Time::setTimeScale(pauseSavedScale_);
  // When the panel opened because the player had left the window, the player is back: sound returns
  // and the game's "resumed" listeners run.
  eng::GamePause::PanelClosed();
}

// -------------------------------------------------------------------------------------------- quit

bool MainScreen::IsHomeView() const {
  if (!ui::IsShown(m_StartGame_Btn_Obj)) return false;
  return PlayLinks::Get().IsMainScreenTop ? PlayLinks::Get().IsMainScreenTop()
                                          : UIManager::CurUIID() == ScreenId::UI_Main;
}

void MainScreen::OnShowQuit() {
  if (!kCanQuit || !m_Quit_Obj) return;
  eng::Input::CancelAll();
  ui::Show(m_Quit_Obj, true);
  m_Quit_Obj->SetAsLastSibling();
}

void MainScreen::OnCloseQuit() { ui::Show(m_Quit_Obj, false); }

void MainScreen::OnClick_QuitYes_Btn() {
  OnCloseQuit();
  eng::Log::Write("UI_Main: the player quits the game");
  eng::AppEvents::RequestQuit();
}

bool MainScreen::OnLeaveWindow() {
  if (isPaused) return true;  // the panel already shows
  // Something else has already stopped the game (an advert covering it): the window's overlay.
  if (eng::Time::timeScale() == 0.f) return false;
  OnPause();
  // OnPause() refuses outside a running level, so the flag tells whether the panel really opened.
  return isPaused;
}

void MainScreen::OnClick_PauseSetting_Btn() {
  if (WalletBar::instance) WalletBar::instance->OnShow_SettingUI_True();
}

void MainScreen::OnClick_Home_Btn() { LeaveLevel(); }

bool MainScreen::LeaveLevel() {
  PlayField* g = Game();
  // A decided level is not left: its win runs on to the result.
  if (g && !PlayField::Level().May(LevelAction::Leave)) {
    // The refusal still closes the pause panel, so the level can run on.
    OnResume();
    return false;
  }
  // Has to come before Init(), which hides the pause panel but leaves isPaused and the stopped
  // time scale as they are; the home view would then be frozen.
  OnResume();
  OnKillPromptAnim();
  // A win move still running would drag the camera off again after the reset below.
  cameraMove_.Kill();
  if (eng::Camera* cam = MainCamera()) cam->transform().SetPosition(StaticData::cameraPos_Init);
  if (g) {
    g->Leave();
    g->Init();
  }
  ui::Show(m_Time_Text_Obj, false);
  ui::Show(m_ChallengeGame_Panel, false);
  Init();
  UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
  // Set after the gold bar is opened, because IsHomeView() and IsPlaying() may compare the current
  // screen id with UI_Main.
  UIManager::SetCurUIID(ScreenId::UI_Main);
  return true;
}

// ------------------------------------------------------------------------------------------ camera

void MainScreen::ApproachSize(float target, bool placeWalls) {
  eng::Camera* cam = MainCamera();
  if (!cam) return;
  float s = cam->orthographicSize;
  CameraSize = s;
  if (s == target) return;
  // Zooms in gradually and out at once. Above the target the size drops by 15 times the sine of
  // size / target per second: from 10 towards 5 with a 0.02 s frame, sin(2) is 0.909, so the step
  // is 0.27 and the size becomes 9.73. Near the target the sine is still about 0.84, so the size
  // normally passes slightly below it, and the next frame sets it exactly in the other branch. The
  // ratio has to start below pi, since beyond it the sine is negative and the view would widen.
  if (s > target) {
    s += eng::Time::deltaTime() * -15.f * eng::det::Sin(s / target);
    cam->orthographicSize = s;
    CameraSize = s;
  } else {
    cam->orthographicSize = target;
    CameraSize = target;
    // The walls are placed in the one frame that settles the size, so the field sees the final
    // view. A size that already equals the target returns above and places none.
    if (placeWalls)
      if (PlayField* g = PlayField::instance) g->OnStartGame_Wall();
  }
}

void MainScreen::OnUpdate_Camera() {
  if (CameraState == 1) ApproachSize(StaticData::cameraSize_Game, true);
  if (CameraState == 2) ApproachSize(StaticData::cameraSize_GameWin, false);
}

// The win view combines two movements: a half-second tween moves the camera, while state 2 lets
// Update() change its size. The panel is reused at each win, so its Scale_Anim children are
// initialised again each time.
void MainScreen::OnCameraSize_GameWin() {
  ui::Show(m_Panel_Obj, true);
  if (m_Panel_Obj) {
    std::vector<Scale_Anim*> landings;
    m_Panel_Obj->GetComponentsInChildren<Scale_Anim>(landings);
    for (Scale_Anim* s : landings) s->Init();
  }
  CameraState = 2;
  if (eng::Camera* cam = MainCamera()) {
    cameraMove_.Kill();
    cameraMove_ = eng::Tweens::DOMove(cam->transform(), StaticData::cameraPos_GameWin, 0.5f);
  }
}

// Jumps back to the play view without a zoom. As the size is already the play size, state 1 finds
// nothing to do, so the walls are not placed again from here.
void MainScreen::OnCameraSize_GameWinEnd() {
  ui::Show(m_Panel_Obj, false);
  cameraMove_.Kill();
  CameraSize = StaticData::cameraSize_Game;
  if (eng::Camera* cam = MainCamera()) {
    cam->transform().SetPosition(StaticData::cameraPos_Init);
    cam->orthographicSize = CameraSize;
  }
  CameraState = 1;
}

// ------------------------------------------------------------------------------------------ the HUD

void MainScreen::OnSuccess_Object_False() {
  // Hides the HUD and the wallet bar; OnSuccess_Object_True() brings both back without the delay
  // and the progress reset of OnShow_PlayUI_True().
  ui::Show(m_Play_UI_Obj, false);
  ui::Show(m_OpenLeft_Btn_Obj, false);
  UIManager::CloseUIByID(ScreenId::UI_Gold);
}

void MainScreen::OnSuccess_Object_True() {
  ui::Show(m_Play_UI_Obj, true);
  ui::Show(m_OpenLeft_Btn_Obj, false);
  UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
}

// The count and progress groups stay hidden for half a second; then OnShow_GameTraInit() shows
// what fits the kind of level.
void MainScreen::OnShow_PlayUI_True() {
  ui::Show(m_Play_UI_Obj, true);
  ui::Show(m_EnemyNum_Obj, false);
  ui::Show(m_Progress_Tra_Obj, false);
  StartCoroutine(IOnShow_PlayUI_True());
}

eng::Co MainScreen::IOnShow_PlayUI_True() {
  co_await eng::Wait(0.5);
  OnShow_GameTraInit();
}

void MainScreen::OnShow_GameTraInit() {
  PlayField* g = PlayField::instance;
  if (g && g->IsChallenge()) {
    ui::Show(m_EnemyNum_Obj, false);
    ui::Show(m_Progress_Tra_Obj, false);
    ui::SetText(ui::Child(m_EnemyNum_Obj, kCountText), "0");
    ui::Show(m_MapProgress_List, false);
    return;
  }
  ui::Show(m_MapProgress_List, false);
  ui::Show(m_EnemyNum_Obj, false);
  ui::Show(m_Progress_Tra_Obj, true);
  // Reads the block total now, so the level must have been set up within the half-second delay.
  int blocks = LevelModel::Current().cache.blocks;
  ui::SetBar(m_GameProgress_Slider.get(), static_cast<float>(blocks), 0.f);
  if (m_GameProgress_Value_Text) m_GameProgress_Value_Text->text = "0%";
  RefreshLevelLabel();
  AimHint::OnLevelShown(*this);
}

void MainScreen::RefreshLevelLabel() {
  // A player's own picture is not one of the numbered levels.
  ui::SetText(ui::Child(m_Progress_Tra_Obj, kLevelLabel),
              LevelModel::Current().ownPicture
                  ? ui::Txt("txt_picture_level", "YOUR PICTURE")
                  : ui::Txt("txt_main_level", "LEVEL") + " " + std::to_string(UserData::GetRecentLevel()));
}

// The cast cuts off the fraction: 199 of 200 is 99.5 and shows "99%". A level without blocks shows
// "0%" instead of dividing by zero.
std::string MainScreen::ProgressPercent(int fallen, int blocks) {
  float f = blocks != 0 ? static_cast<float>(fallen) / static_cast<float>(blocks) * 100.f : 0.f;
  return std::to_string(static_cast<int>(f)) + "%";
}

void MainScreen::OnShow_GameProgress() {
  PlayField* g = PlayField::instance;
  if (g && g->IsChallenge()) return;
  const StageCache& sc = LevelModel::Current().cache;
  ui::SetBar(m_GameProgress_Slider.get(), static_cast<float>(sc.blocks), static_cast<float>(sc.fallNums));
  if (m_GameProgress_Value_Text) m_GameProgress_Value_Text->text = ProgressPercent(sc.fallNums, sc.blocks);
}

// The bar component is added and built once per object; a later call with the same object finds it
// and only takes the pointer again. Until the first call, OnShow_BulletProgress() drops the reload
// reports.
void MainScreen::SetMagazineDisplay(GameObject* slider) {
  if (!slider) return;
  auto* bar = slider->GetComponent<WorldBar>();
  if (!bar) {
    bar = slider->AddComponent<WorldBar>();
    bar->Build(m_BulletBar_Sprite);
  }
  m_Bullet_Slider = bar;
}

void MainScreen::OnShow_BulletProgress(int type, float sum, float curNum) {
  if (!m_Bullet_Slider) return;
  m_Bullet_Slider->SetMaxValue(sum);
  m_Bullet_Slider->SetValue(curNum);
}

void MainScreen::OnShow_MapProgress_Img(const std::vector<int>& mapList) {
  for (int i = 0; i < static_cast<int>(mapList.size()); ++i) {
    const MapData* map = ConfigTables::GetMapData(mapList[i]);
    GameObject* slot = ui::Child(m_MapProgress_List, i);
    GameObject* img = ui::Child(ui::Child(slot, kSlotFrame), kFramePicture);
    if (map && img) ui::SetSprite(img, GameAssets::LoadSprite(map->sprite));
  }
}

// -------------------------------------------------------------------------------------- hand prompt

void MainScreen::OnPromptAnim(int type) {
  PlayField* g = PlayField::instance;
  eng::Camera* cam = MainCamera();
  // The hand starts where subline_Obj lies, turned from world position into screen pixels. When
  // the field, that object or the camera is missing, the previous start is kept.
  if (g && g->subline_Obj && cam) {
    promptAnimStartPos = cam->WorldToScreenPoint(g->subline_Obj->transform().position());
    promptAnimStartPos.z = 0;
  }
  if (type != 1 && type != 2) return;
  GameObject* hand = ui::Child(m_PromptAnim_Obj, kPromptHand);
  if (!hand) return;
  // The drag is measured on the reference screen, so it looks the same in any window.
  promptAnimEndPos = promptAnimStartPos - Vec3{0, ui::RefToScreen(type == 1 ? 150.f : 200.f), 0};
  // An earlier prompt may still be looping; its sequence and any tween on the hand have to stop
  // before the hand is put back to the start.
  promptAnim.Kill();
  eng::Tweens::Kill(&hand->transform());
  hand->transform().SetPosition(promptAnimStartPos);
  ui::Show(m_PromptAnim_Obj, true);
  GameObject* picture = ui::Child(hand, kHandPicture);
  auto showHand = [this, picture](size_t i) {
    return [this, picture, i] {
      if (i < m_HandAnim_Sprites.size()) ui::SetSprite(picture, m_HandAnim_Sprites[i]);
    };
  };
  // One pass takes 0.2 + 0.2 + 1.5 + 1 = 2.9 s for type 1, where the hand rests at the end of the
  // drag, and 0.2 + 0.2 + 1.5 + 0.2 = 2.1 s for type 2, where it returns to the first picture.
  promptAnim = eng::Tweens::Sequence();
  promptAnim.AppendCallback(showHand(0))
      .AppendInterval(0.2f)
      .AppendCallback(showHand(1))
      .AppendInterval(0.2f)
      .Append(eng::Tweens::DOMove(hand->transform(), promptAnimEndPos, 1.5f));
  if (type == 1)
    promptAnim.AppendInterval(1.f);
  else
    promptAnim.AppendCallback(showHand(0)).AppendInterval(0.2f);
  // Loops without end until OnKillPromptAnim() or the next prompt stops it; the link to this
  // object ends it with the screen.
  promptAnim.SetLoops(-1, eng::LoopType::Restart).SetLink(*gameObject());
  AimHint::OnPromptShown(*this, promptAnimStartPos);
}

// Returns at once when no prompt is shown, so LeaveLevel() calls it without asking.
void MainScreen::OnKillPromptAnim() {
  if (!ui::IsShown(m_PromptAnim_Obj)) return;
  promptAnim.Kill();
  if (GameObject* hand = ui::Child(m_PromptAnim_Obj, kPromptHand)) eng::Tweens::Kill(&hand->transform());
  ui::Show(m_PromptAnim_Obj, false);
}

// ------------------------------------------------------------------------------------- notifications

void MainScreen::OnShow_RedDot() {
  // Two countdowns keep the lookups from running each frame. Both start at 0, so each check runs
  // at its first chance, then again after 2 s for the arsenal and 5 s for the achievements. The
  // arsenal countdown stands still while the HUD is hidden.
  float dt = eng::Time::deltaTime();
  if (ui::IsShown(m_Play_UI_Obj)) {
    if (redDotTime_Arsenal > 0) redDotTime_Arsenal -= dt;
    if (redDotTime_Arsenal <= 0) {
      double gold = DecimalText::Parse(UserData::GetGold()).value_or(0);
      double price = DecimalText::Parse(Economy::GetGoldLottoPrice()).value_or(0);
      if (auto* anim = ui::Child(m_OpenArsenal_Btn, kArsenalIcon)
                           ? ui::Child(m_OpenArsenal_Btn, kArsenalIcon)->GetComponent<RotateAndScale_Anim>()
                           : nullptr) {
        // The icon moves while a weapon is still to be won and the gold covers the price; equal
        // amounts are enough.
        if (!ConfigTables::IsHasAllWeapon(0) && gold >= price)
          anim->OnPlay();
        else
          anim->OnPause();
      }
      redDotTime_Arsenal = 2.f;
    }
  }
  if (redDotTime_Achieve > 0) redDotTime_Achieve -= dt;
  if (redDotTime_Achieve <= 0) {
    if (Achievements::AnyRewardToClaim()) {
      ui::Show(ui::Child(m_Achieve_Btn_Obj, kButtonDot), true);
      ui::Show(ui::Child(m_OpenLeft_Btn_Obj, kButtonDot), true);
    } else {
      ui::Show(ui::Child(m_Achieve_Btn_Obj, kButtonDot), false);
    }
    redDotTime_Achieve = 5.f;
  }
}

// Drops the pointer when the process state is reset, so that no destroyed screen is reached
// through it.
ENG_RESETS("instance", [] { MainScreen::instance = nullptr; });
