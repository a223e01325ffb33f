/*
 * Runs the home view and the display around a level: it creates the playing field, starts levels,
 * moves the camera between the home, play and win views and stops time for the pause panel. Game
 * and weapon code reach it through hooks in PlayLinks and WeaponLinks, which Awake sets and
 * OnDestroy clears. Init returns everything to the home view. Starting a level sets CameraState to
 * 1, after which Update narrows the view frame by frame and a short coroutine brings in the
 * progress display. Pausing ties together `isPaused`, the saved time scale and the panel, so these
 * should change only through OnPause and OnResume.
 */
#include "screens/zk_main.h"

#include <cmath>

#include "config/decimal_text.h"
#include "config/static_data.h"
#include "config/zk_config.h"
#include "game/play_links.h"
#include "game/zk_game.h"
#include "platform/core/log.h"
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
#include "screens/zk_gold.h"
#include "ui/game_settings.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#include "ui/widgets.h"
#include "ui/world_bar.h"
#include "weapons/weapon_view.h"

using eng::GameObject;
using eng::Vec3;
using UIID = ZK_Config::UIID;

// -------------------------------------------------------------------------------------- lifecycle

void ZK_Main::Awake() {
  // The hooks below test `instance` at each call, so one that fires while no main screen exists
  // does nothing.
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
  l.OnShow_GameProgress = [] {
    if (instance) instance->OnShow_GameProgress();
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

void ZK_Main::OnDestroy() {
  // This screen's own listeners capture `this` and must go whichever screen is current, so they
  // are removed before the `instance` check below.
  if (resumedListener_) eng::AppEvents::Remove(resumedListener_);
  resumedListener_ = 0;
  // A screen destroyed while paused has to give the time scale back, or the game would stay frozen
  // with no panel left to resume it.
  if (isPaused) eng::Time::setTimeScale(pauseSavedScale_);
  isPaused = false;
  if (pausePanel_) eng::GamePause::RemovePanel(pausePanel_);
  pausePanel_ = 0;
  promptAnim.Kill();
  cameraMove_.Kill();
  // The shared hooks belong to the current screen. If another has taken over, they are already its
  // own and must stay.
  if (instance != this) return;
  instance = nullptr;
  PlayLinks& l = PlayLinks::Get();
  l.SetMagazineDisplay = nullptr;
  l.OnSuccess_Object_False = l.OnSuccess_Object_True = nullptr;
  l.OnCameraSize_GameWin = l.OnCameraSize_GameWinEnd = nullptr;
  l.OnShow_GameProgress = nullptr;
  WeaponLinks& hud = WeaponLinks::Get();
  hud.OnShow_BulletProgress = nullptr;
  hud.OnPromptAnim = nullptr;
  hud.OnKillPromptAnim = nullptr;
}

void ZK_Main::Start() {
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
  if (!UIManager::GetUi(UIID::UI_Arsenal)) ui::Show(m_OpenArsenal_Btn, false);
  ShowHomeButtons(ui::IsShown(m_StartGame_Btn_Obj));
}

void ZK_Main::ShowHomeButtons(bool on) {
  // The album and achievements belong to the home view (during play they would sit over the aim
  // line); a button whose screen this build does not have would lead nowhere and is not shown.
  ui::Show(m_Achieve_Btn_Obj, on && UIManager::GetUi(UIID::UI_Achieve));
  ui::Show(m_Handbook_Btn_Obj, on && UIManager::GetUi(UIID::UI_Handbook));
}

void ZK_Main::Update() {
  OnUpdate_Camera();
  OnShow_RedDot();
}

void ZK_Main::OpenPanel() {
  Init();
  UIParent::OpenPanel();
  GameSettings::RefreshMusic();
}

ZK_Game* ZK_Main::Game() const {
  // Null until Init has built the field, and also when the field carries no ZK_Game, so callers
  // test the result.
  if (gameObj)
    if (auto* g = gameObj->GetComponent<ZK_Game>()) return g;
  return nullptr;
}

eng::Camera* ZK_Main::MainCamera() const {
  // The camera named in the configuration wins, and the engine's main camera is the fallback. Both
  // can be missing, which is why callers check for null.
  if (ZK_Config::Instance && ZK_Config::Instance->MainCamera) return ZK_Config::Instance->MainCamera.get();
  return eng::Camera::main();
}

// ------------------------------------------------------------------------------------------ opening

void ZK_Main::CloseLeft() {
  ui::Show(m_OpenLeft_Btn_Obj, false);
  ui::Show(m_Left_Obj, false);
}

void ZK_Main::Init() {
  ui::Show(m_Panel_Obj, false);
  ui::Show(m_Pause_Obj, false);
  ui::Show(m_Quit_Obj, false);
  CloseLeft();
  ui::Show(m_PromptAnim_Obj, false);
  ui::Show(m_Deleteall_Text_Obj, StaticData::deleteall == 1);
  // State 0 stops OnUpdate_Camera from touching the view, so the opening size set below holds
  // until a level starts.
  CameraState = 0;
  CameraSize = StaticData::cameraSize_Init;
  if (eng::Camera* cam = MainCamera()) cam->orthographicSize = StaticData::cameraSize_Init;
  ui::Show(m_NameIcon_Obj, true);
  ui::Show(m_StartGame_Btn_Obj, true);
  ShowHomeButtons(true);
  // The field is built once and reused by later calls. Init therefore does not reset a level
  // already on it, and OnClick_Home_Btn does that separately.
  if (!gameObj && m_Game_Tmpl) {
    GameObject* field = GameObject::Instantiate(m_Game_Tmpl.get(), m_Play_Tra.get());
    // The field is switched off while it receives its links to the display, so they are in place
    // before it is switched on and its Init runs.
    field->SetActive(false);
    if (auto* g = field->GetComponent<ZK_Game>()) {
      g->m_Time_Text_Obj = m_Time_Text_Obj.get();
      g->m_ChallengeGame_Panel = m_ChallengeGame_Panel.get();
      g->m_StartChallengeGame_Btn_Obj = m_StartChallengeGame_Btn_Obj.get();
    }
    // Stored before Game() is called below, since Game() finds the field through it.
    gameObj = field;
    field->SetActive(true);
    field->transform().SetLocalPosition({0, 0, 0});
    if (ZK_Game* g = Game()) g->Init();
  }
  ui::Show(m_Play_UI_Obj, false);
  if (ZK_Game* g = Game()) g->OnShow_Weapon_False();
}

// ------------------------------------------------------------------------------------------ buttons

void ZK_Main::OnClick_StartGame_Btn() {
  ZK_Game* g = Game();
  // Leaving before anything is hidden keeps the home view usable when there is no field to play
  // on.
  if (!g) return;
  UIManager::OpenUI(UIID::UI_Gold, UIID::UI_None);
  // This starts the narrowing of the view. The walls are placed by ApproachSize when it reaches
  // the play size, not here.
  CameraState = 1;
  ui::Show(m_NameIcon_Obj, false);
  ui::Show(m_StartGame_Btn_Obj, false);
  ShowHomeButtons(false);
  CloseLeft();
  OnShow_PlayUI_True();
  g->OnStartGame();
}

void ZK_Main::OnClick_OpenArsenal_Btn() { UIManager::OpenUI(UIID::UI_Arsenal, UIID::UI_None); }

void ZK_Main::OnClick_Achieve_Btn() {
  // The number of weapons owned is submitted before the achievements open.
  ZK_Config::SubMitAchive_2("weaponSum", ZK_Config::GetHasWeaponSum());
  UIManager::OpenUI(UIID::UI_Achieve, UIID::UI_None);
}

void ZK_Main::OnClick_Handbook_Btn() { UIManager::OpenUI(UIID::UI_Handbook, UIID::UI_None); }
void ZK_Main::OnClick_OpenLeft_Btn() { CloseLeft(); }
void ZK_Main::OnClick_CloseLeft_Btn() { CloseLeft(); }

void ZK_Main::OnNextGame() {
  // The same change from home to play as in OnClick_StartGame_Btn, without opening the gold bar.
  CameraState = 1;
  ui::Show(m_NameIcon_Obj, false);
  ui::Show(m_StartGame_Btn_Obj, false);
  ShowHomeButtons(false);
  CloseLeft();
  OnShow_PlayUI_True();
  if (ZK_Game* g = ZK_Game::instance) g->OnNextGame();
}

void ZK_Main::OnNextMap() {
  if (ZK_Game* g = ZK_Game::instance) g->OnNextMap();
}

// ------------------------------------------------------------------------------------------- pause

bool ZK_Main::IsPlaying() const {
  // A level counts as being played only while its display is up and neither the start button nor
  // the win panel shows.
  if (!ui::IsShown(m_Play_UI_Obj) || ui::IsShown(m_StartGame_Btn_Obj) || ui::IsShown(m_Panel_Obj)) return false;
  // Nothing covers it (a toast lying over the level does not count).
  if (PlayLinks::Get().IsMainScreenTop ? !PlayLinks::Get().IsMainScreenTop() : UIManager::CurUIID() != UIID::UI_Main)
    return false;
  ZK_Game* g = Game();
  // A level already won cannot be paused.
  return g && !g->isSuccess;
}

bool ZK_Main::OnBack() {
  // The order is from the top layer down: pause panel, quit question, home view, running level.
  // The pause comes first because the level display is still shown beneath it, and true means the
  // key was used.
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

void ZK_Main::OnPause() {
  // A second pause must not get through: it would find the scale at 0 and save 1, losing the real
  // one. If the game ran at 0.5, the first call saves 0.5 and resuming brings back 0.5.
  if (isPaused || !IsPlaying()) return;
  isPaused = true;
  // A scale of 0 is never saved, otherwise resuming would leave the game standing still.
  pauseSavedScale_ = eng::Time::timeScale() > 0 ? eng::Time::timeScale() : 1.f;
  eng::Time::setTimeScale(0.f);
  // Input under way is cancelled, so a drag begun in the level does not carry on under the panel.
  eng::Input::CancelAll();
  ui::Show(m_Pause_Obj, true);
  if (m_Pause_Obj) m_Pause_Obj->SetAsLastSibling();
}

void ZK_Main::OnResume() {
  if (!isPaused) return;
  isPaused = false;
  ui::Show(m_Pause_Obj, false);
  // The settings can be opened from the pause panel, so they close along with it.
  if (ZK_Gold::instance && ZK_Gold::instance->isSetting) ZK_Gold::instance->OnShow_SettingUI_False();
  // The saved scale returns only if time is still stopped. A scale that something else has set in
  // the meantime is kept.
  if (eng::Time::timeScale() == 0.f) eng::Time::setTimeScale(pauseSavedScale_);
  // When the panel opened because the player had left the window, the player is back: sound returns
  // and the game's "resumed" listeners run.
  eng::GamePause::PanelClosed();
}

// -------------------------------------------------------------------------------------------- quit

bool ZK_Main::IsHomeView() const {
  // The start button marks the home view: Init shows it, and starting a level hides it. The second
  // test makes sure no other screen lies on top.
  if (!ui::IsShown(m_StartGame_Btn_Obj)) return false;
  return PlayLinks::Get().IsMainScreenTop ? PlayLinks::Get().IsMainScreenTop() : UIManager::CurUIID() == UIID::UI_Main;
}

void ZK_Main::OnShowQuit() {
  if (!kCanQuit || !m_Quit_Obj) return;
  eng::Input::CancelAll();
  ui::Show(m_Quit_Obj, true);
  m_Quit_Obj->SetAsLastSibling();
}

void ZK_Main::OnCloseQuit() { ui::Show(m_Quit_Obj, false); }

void ZK_Main::OnClick_QuitYes_Btn() {
  OnCloseQuit();
  eng::Log::Write("UI_Main: the player quits the game");
  eng::AppEvents::RequestQuit();
}

bool ZK_Main::OnLeaveWindow() {
  // This test must come before the one on the time scale, since our own pause also sets the scale
  // to 0 and would be taken for somebody else's.
  if (isPaused) return true;  // the panel already shows
  // Something else has already stopped the game (an advert covering it): the window's overlay.
  if (eng::Time::timeScale() == 0.f) return false;
  OnPause();
  // OnPause declines outside a running level, so the flag and not the call tells whether the panel
  // really opened.
  return isPaused;
}

void ZK_Main::OnClick_PauseSetting_Btn() {
  if (ZK_Gold::instance) ZK_Gold::instance->OnShow_SettingUI_True();
}

void ZK_Main::OnClick_Home_Btn() {
  // Resuming comes first: Init hides the pause panel but does not clear `isPaused` or restore the
  // time scale.
  OnResume();
  OnKillPromptAnim();
  // The win move has to stop before the camera is put back, or it would pull it away again on
  // later frames.
  cameraMove_.Kill();
  if (eng::Camera* cam = MainCamera()) cam->transform().SetPosition(StaticData::cameraPos_Init);
  if (ZK_Game* g = Game()) {
    // What flies or burns on the field goes with the level; the stored level stays as it is.
    for (GameObject* c : {g->m_Buttle_Tra.get(), g->m_Effect_Tra.get()})
      if (c)
        for (int i = c->childCount() - 1; i >= 0; --i) GameObject::Destroy(c->GetChild(i));
    // The aiming aids are hidden by hand, apart from the shots and effects removed above.
    g->OnShow_Gunsight_False();
    g->OnShow_Subline_False();
    // The field is reset here because this screen's own Init only initialises a field it has just
    // built.
    g->Init();
  }
  ui::Show(m_Time_Text_Obj, false);
  ui::Show(m_ChallengeGame_Panel, false);
  Init();
  UIManager::OpenUI(UIID::UI_Gold, UIID::UI_None);
  // Set after the gold bar has been opened, so that UI_Main ends up as the current screen, which
  // IsHomeView and IsPlaying may compare against.
  UIManager::SetCurUIID(UIID::UI_Main);
}

// ------------------------------------------------------------------------------------------ camera

void ZK_Main::ApproachSize(float target, bool placeWalls) {
  // Narrows the view towards `target` by about 15 units a second, scaled by the sine of size over
  // target. With target 10, size 12 and a 0.02 s frame, the step is 0.02 * 15 * sin(1.2), about
  // 0.28, giving 11.72. The sine is positive only while the size is less than about 3.14 times the
  // target, so the configured sizes must keep within that.
  eng::Camera* cam = MainCamera();
  if (!cam) return;
  float s = cam->orthographicSize;
  CameraSize = s;
  // Once the size is reached, later frames end here, so the walls are not placed again every
  // frame.
  if (s == target) return;
  if (s > target) {
    s += eng::Time::deltaTime() * -15.f * eng::det::Sin(s / target);
    cam->orthographicSize = s;
    CameraSize = s;
  } else {
    // The step above may overshoot, and the next frame then lands here and snaps to the exact
    // target. A view that starts out smaller than the target jumps to it at once instead of
    // widening gradually.
    cam->orthographicSize = target;
    CameraSize = target;
    if (placeWalls)
      if (ZK_Game* g = ZK_Game::instance) g->OnStartGame_Wall();
  }
}

void ZK_Main::OnUpdate_Camera() {
  // Only the approach to the play size places the walls. The one to the win size passes false.
  if (CameraState == 1) ApproachSize(StaticData::cameraSize_Game, true);
  if (CameraState == 2) ApproachSize(StaticData::cameraSize_GameWin, false);
}

void ZK_Main::OnCameraSize_GameWin() {
  ui::Show(m_Panel_Obj, true);
  if (m_Panel_Obj) {
    std::vector<Scale_Anim*> landings;
    m_Panel_Obj->GetComponentsInChildren<Scale_Anim>(landings);
    // The panel is the same object for each win, so its landing animations are set up anew every
    // time.
    for (Scale_Anim* s : landings) s->Init();
  }
  CameraState = 2;
  if (eng::Camera* cam = MainCamera()) {
    // An earlier move is stopped first, so that two of them never drive the camera together.
    cameraMove_.Kill();
    cameraMove_ = eng::Tweens::DOMove(cam->transform(), StaticData::cameraPos_GameWin, 0.5f);
  }
}

void ZK_Main::OnCameraSize_GameWinEnd() {
  ui::Show(m_Panel_Obj, false);
  // Stopped before the position is set below, since a move still running would override it.
  cameraMove_.Kill();
  CameraSize = StaticData::cameraSize_Game;
  if (eng::Camera* cam = MainCamera()) {
    cam->transform().SetPosition(StaticData::cameraPos_Init);
    cam->orthographicSize = CameraSize;
  }
  // The size already equals the play target, so state 1 makes no further move here and does not
  // place the walls a second time.
  CameraState = 1;
}

// ------------------------------------------------------------------------------------------ the HUD

void ZK_Main::OnSuccess_Object_False() {
  ui::Show(m_Play_UI_Obj, false);
  ui::Show(m_OpenLeft_Btn_Obj, false);
  // The gold bar leaves with the level display, and OnSuccess_Object_True brings both back.
  UIManager::CloseUIByID(UIID::UI_Gold);
}

void ZK_Main::OnSuccess_Object_True() {
  ui::Show(m_Play_UI_Obj, true);
  ui::Show(m_OpenLeft_Btn_Obj, false);
  UIManager::OpenUI(UIID::UI_Gold, UIID::UI_None);
}

void ZK_Main::OnShow_PlayUI_True() {
  ui::Show(m_Play_UI_Obj, true);
  // The counters stay hidden until the coroutine has filled them, so the last level's figures do
  // not flash up.
  ui::Show(m_EnemyNum_Obj, false);
  ui::Show(m_Progress_Tra_Obj, false);
  StartCoroutine(IOnShow_PlayUI_True());
}

eng::Co ZK_Main::IOnShow_PlayUI_True() {
  // The wait also matters for order: OnStartGame and OnNextGame run after this coroutine is
  // started, and the check for a challenge level below needs the game they have set up.
  co_await eng::Wait(0.5);
  OnShow_GameTraInit();
}

void ZK_Main::OnShow_GameTraInit() {
  ZK_Game* g = ZK_Game::instance;
  // A challenge level shows no block progress, so the counters stay hidden and the bar is not
  // touched.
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
  // Without a configuration the bar gets a maximum of 0. The next two steps start it, and its
  // text, at nothing fallen.
  int blocks = ZK_Config::Instance ? ZK_Config::Instance->stageCache.blocks : 0;
  ui::SetBar(m_GameProgress_Slider.get(), static_cast<float>(blocks), 0.f);
  if (m_GameProgress_Value_Text) m_GameProgress_Value_Text->text = "0%";
  RefreshLevelLabel();
  AimHint::OnLevelShown(*this);
}

void ZK_Main::RefreshLevelLabel() {
  ui::SetText(ui::Child(m_Progress_Tra_Obj, kLevelLabel),
              ui::Txt("txt_main_level", "LEVEL") + " " + std::to_string(UserData::GetRecentLevel()));
}

std::string ZK_Main::ProgressPercent(int fallen, int blocks) {
  // The share is cut off, not rounded: 1 of 3 blocks gives 33%, and 199 of 200 gives 99%, so 100%
  // appears only when the last block is down. Zero blocks give 0% instead of a division by zero.
  float f = blocks != 0 ? static_cast<float>(fallen) / static_cast<float>(blocks) * 100.f : 0.f;
  return std::to_string(static_cast<int>(f)) + "%";
}

void ZK_Main::OnShow_GameProgress() {
  ZK_Game* g = ZK_Game::instance;
  if (g && g->IsChallenge()) return;
  if (!ZK_Config::Instance) return;
  const StageCache& sc = ZK_Config::Instance->stageCache;
  // The total is passed again on each update, so the bar follows if the block count changes during
  // a level.
  ui::SetBar(m_GameProgress_Slider.get(), static_cast<float>(sc.blocks), static_cast<float>(sc.fallNums));
  if (m_GameProgress_Value_Text) m_GameProgress_Value_Text->text = ProgressPercent(sc.fallNums, sc.blocks);
}

void ZK_Main::SetMagazineDisplay(GameObject* slider) {
  if (!slider) return;
  auto* bar = slider->GetComponent<WorldBar>();
  // The bar is built the first time a slider object arrives, and the same object handed in again
  // reuses it. It then becomes the one OnShow_BulletProgress draws on.
  if (!bar) {
    bar = slider->AddComponent<WorldBar>();
    bar->Build(m_BulletBar_Sprite);
  }
  m_Bullet_Slider = bar;
}

void ZK_Main::OnShow_BulletProgress(int type, float sum, float curNum) {
  if (!m_Bullet_Slider) return;
  // The maximum goes in before the value, so the value is set against the new magazine's range.
  m_Bullet_Slider->SetMaxValue(sum);
  m_Bullet_Slider->SetValue(curNum);
}

void ZK_Main::OnShow_MapProgress_Img(const std::vector<int>& mapList) {
  for (int i = 0; i < static_cast<int>(mapList.size()); ++i) {
    // Map i goes into slot i. A number without map data, or a slot without a picture object,
    // leaves the slot as it is.
    const MapData* map = ZK_Config::GetMapData(mapList[i]);
    GameObject* slot = ui::Child(m_MapProgress_List, i);
    GameObject* img = ui::Child(ui::Child(slot, kSlotFrame), kFramePicture);
    if (map && img) ui::SetSprite(img, ZK_Config::LoadSprite(map->sprite));
  }
}

// -------------------------------------------------------------------------------------- hand prompt

void ZK_Main::OnPromptAnim(int type) {
  ZK_Game* g = ZK_Game::instance;
  eng::Camera* cam = MainCamera();
  // The hand starts where the aiming line starts on the screen. If the line or the camera is
  // missing, the last start position stays in use.
  if (g && g->subline_Obj && cam) {
    promptAnimStartPos = cam->WorldToScreenPoint(g->subline_Obj->transform().position());
    promptAnimStartPos.z = 0;
  }
  // Other types only update the start position and leave the hand as it was.
  if (type != 1 && type != 2) return;
  GameObject* hand = ui::Child(m_PromptAnim_Obj, kPromptHand);
  if (!hand) return;
  // The drag is measured on the reference screen, so it looks the same in any window.
  promptAnimEndPos = promptAnimStartPos - Vec3{0, ui::RefToScreen(type == 1 ? 150.f : 200.f), 0};
  // Both the looping sequence and any move still acting on the hand must end before it is put at
  // the start, or the old one would keep dragging it off.
  promptAnim.Kill();
  eng::Tweens::Kill(&hand->transform());
  hand->transform().SetPosition(promptAnimStartPos);
  ui::Show(m_PromptAnim_Obj, true);
  GameObject* picture = ui::Child(hand, kHandPicture);
  auto showHand = [this, picture](size_t i) {
    // The index is captured by value because the callback runs later and repeats with each loop. A
    // missing picture is skipped.
    return [this, picture, i] {
      if (i < m_HandAnim_Sprites.size()) ui::SetSprite(picture, m_HandAnim_Sprites[i]);
    };
  };
  promptAnim = eng::Tweens::Sequence();
  promptAnim.AppendCallback(showHand(0))
      .AppendInterval(0.2f)
      .AppendCallback(showHand(1))
      .AppendInterval(0.2f)
      .Append(eng::Tweens::DOMove(hand->transform(), promptAnimEndPos, 1.5f));
  // Type 1 rests for a second at the end of the drag, which makes a round of 0.2 + 0.2 + 1.5 + 1.0
  // = 2.9 s. Type 2 goes back to the first hand picture for 0.2 s, a round of 2.1 s.
  if (type == 1)
    promptAnim.AppendInterval(1.f);
  else
    promptAnim.AppendCallback(showHand(0)).AppendInterval(0.2f);
  // It repeats until OnKillPromptAnim stops it, each round beginning again at the start position.
  // The link ends it together with this screen's object.
  promptAnim.SetLoops(-1, eng::LoopType::Restart).SetLink(*gameObject());
  AimHint::OnPromptShown(*this, promptAnimStartPos);
}

void ZK_Main::OnKillPromptAnim() {
  // Returns at once when no prompt is showing, so it can be called whether or not one was started.
  if (!ui::IsShown(m_PromptAnim_Obj)) return;
  promptAnim.Kill();
  // The move inside the sequence acts on the hand's own transform, so the hand is cleared as well
  // as the sequence.
  if (GameObject* hand = ui::Child(m_PromptAnim_Obj, kPromptHand)) eng::Tweens::Kill(&hand->transform());
  ui::Show(m_PromptAnim_Obj, false);
}

// ------------------------------------------------------------------------------------- notifications

void ZK_Main::OnShow_RedDot() {
  float dt = eng::Time::deltaTime();
  // The arsenal timer runs only while the level display is up and keeps its remaining time
  // otherwise. The achievement timer further down runs on every view.
  if (ui::IsShown(m_Play_UI_Obj)) {
    if (redDotTime_Arsenal > 0) redDotTime_Arsenal -= dt;
    if (redDotTime_Arsenal <= 0) {
      // Gold and price are stored as text and have to be parsed before comparing. Doing so every 2
      // s and not each frame keeps this cheap, and text that cannot be parsed counts as 0.
      double gold = DecimalText::Parse(UserData::GetGold()).value_or(0);
      double price = DecimalText::Parse(ZK_Config::GetGoldLottoPrice()).value_or(0);
      if (auto* anim = ui::Child(m_OpenArsenal_Btn, kArsenalIcon)
                           ? ui::Child(m_OpenArsenal_Btn, kArsenalIcon)->GetComponent<RotateAndScale_Anim>()
                           : nullptr) {
        // The icon moves only while there is a weapon left to win and the gold covers the price,
        // where exactly the price is enough.
        if (!ZK_Config::IsHasAllWeapon(0) && gold >= price)
          anim->OnPlay();
        else
          anim->OnPause();
      }
      redDotTime_Arsenal = 2.f;
    }
  }
  if (redDotTime_Achieve > 0) redDotTime_Achieve -= dt;
  if (redDotTime_Achieve <= 0) {
    if (ZK_Config::IsDrawAchieve()) {
      ui::Show(ui::Child(m_Achieve_Btn_Obj, kButtonDot), true);
      ui::Show(ui::Child(m_OpenLeft_Btn_Obj, kButtonDot), true);
    } else {
      ui::Show(ui::Child(m_Achieve_Btn_Obj, kButtonDot), false);
    }
    // The next look at the achievements comes 5 s later, so the dot can lag that long behind a
    // change.
    redDotTime_Achieve = 5.f;
  }
}
