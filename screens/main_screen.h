#pragma once
// The main screen: the home view before a level and, once play begins, the heads-up display over the
// play field. It owns the play field, zooms the camera between the home, play and win views, shows
// the level and its clearing progress, the reload bar and the hand prompt, keeps the arsenal and
// achievement notifications up to date, and holds the art other screens share.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "ui/ui_parent.h"

namespace eng {
class Camera;
class Slider;
class Text;
}  // namespace eng
class WorldBar;
class PlayField;

class MainScreen : public UIParent {
  ENG_COMPONENT(MainScreen)

 public:
  static inline MainScreen* instance = nullptr;
  // Children the layout puts at these places: a home button's notification dot first; the level
  // label third in the progress group; the count text first in the block counter; a map slot's
  // frame first, and the picture first in the frame; the arsenal button's tilting icon second; the
  // hand prompt's moving hand first, and the hand's picture first in it.
  static constexpr int kButtonDot = 0, kLevelLabel = 2, kCountText = 0, kSlotFrame = 0, kFramePicture = 0,
                       kArsenalIcon = 1, kPromptHand = 0, kHandPicture = 0;

  float CameraSize = 8.f;
  int CameraState = 0;  // 0 none, 1 approach the play size, 2 approach the win size

  // Home view.
  eng::Ref<eng::GameObject> m_NameIcon_Obj, m_StartGame_Btn_Obj, m_Achieve_Btn_Obj, m_Rank_Btn_Obj, m_Handbook_Btn_Obj;
  eng::Ref<eng::GameObject> m_OpenLeft_Btn_Obj, m_CloseLeft_Btn_Obj, m_Left_Obj;
  // The play field: its template, the anchor it is created under, and the field once made.
  eng::Ref<eng::GameObject> m_Game_Tmpl, m_Play_Tra, gameObj;
  // The HUD.
  eng::Ref<eng::GameObject> m_Play_UI_Obj, m_Progress_Tra_Obj;
  eng::Ref<eng::Slider> m_GameProgress_Slider;
  eng::Ref<eng::Text> m_GameProgress_Value_Text;
  eng::Ref<eng::GameObject> m_EnemyNum_Obj, m_MapProgress_List;
  eng::Ref<WorldBar> m_Bullet_Slider;
  eng::Ref<eng::GameObject> m_OpenArsenal_Btn, m_Deleteall_Text_Obj;
  float redDotTime_Arsenal = 0, redDotTime_Achieve = 0;
  // The hand prompt.
  eng::Ref<eng::GameObject> m_PromptAnim_Obj;
  std::vector<std::shared_ptr<eng::Sprite>> m_HandAnim_Sprites;
  eng::Sequence promptAnim;
  eng::Vec3 promptAnimStartPos{}, promptAnimEndPos{};
  // Shown while the win view is up.
  eng::Ref<eng::GameObject> m_Panel_Obj;
  // Art other screens read.
  std::vector<std::shared_ptr<eng::Sprite>> m_Btn_Sprites, m_Award_Sprites, m_Num_Sprites;
  eng::Ref<eng::GameObject> m_FlyGold_Tmpl;
  // The challenge clock and its start panel, handed to the play field when it is made.
  eng::Ref<eng::GameObject> m_Time_Text_Obj, m_ChallengeGame_Panel, m_StartChallengeGame_Btn_Obj;
  // The pause panel over a level: the HUD's pause button opens it (so does the back key), and it
  // leads back to the level, home, or the settings.
  eng::Ref<eng::GameObject> m_Pause_Btn, m_Pause_Obj, m_Resume_Btn, m_Home_Btn, m_PauseSetting_Btn;
  bool isPaused = false;
  // The quit prompt over the home view ("Quit the game?" Yes / No), opened by the back key.
  eng::Ref<eng::GameObject> m_Quit_Obj, m_QuitYes_Btn, m_QuitNo_Btn;
  // A page in a browser cannot close itself: there the back key on the home view does nothing.
#ifdef __EMSCRIPTEN__
  static constexpr bool kCanQuit = false;
#else
  static constexpr bool kCanQuit = true;
#endif
  // The reload bar's picture (it is drawn in the world under the weapon).
  std::shared_ptr<eng::Sprite> m_BulletBar_Sprite;

  void Awake() override;
  void Start() override;
  void Update() override;
  // What happened on the field since the last frame: the progress bar, and a decided level closing the
  // arsenal.
  void ReadLevelEvents();
  void OnDestroy() override;
  void OpenPanel() override;
  // During a level the back key pauses it (and resumes it when paused); on the home view it asks
  // whether to quit the game (and closes that prompt again).
  bool OnBack() override;

  void Init();
  // A level is being played: the HUD is up, the level is neither won nor over, nothing covers it.
  bool IsPlaying() const;
  // Stops the level's time under the pause panel; resuming gives it back.
  void OnPause();
  void OnResume();
  // The player left the window: during a level the pause panel opens (true), as the back key opens
  // it; elsewhere false, and the window's own overlay shows.
  bool OnLeaveWindow();
  // The home view is up with nothing over it.
  bool IsHomeView() const;
  void OnShowQuit();
  void OnCloseQuit();
  // Yes: the game ends as closing its window ends it (the progress is stored as it is stored then).
  void OnClick_QuitYes_Btn();
  // Leaves the level for the home view. The level itself stays stored: the next start plays it
  // again from a fresh picture.
  void OnClick_Home_Btn();
  // Leaves the level for the home view through the level's own leaving (stops its sequences, stores
  // a key in flight), as the pause panel's Home and the play screen's return do; false, and nothing
  // left, once the level is decided.
  bool LeaveLevel();
  void OnClick_PauseSetting_Btn();
  void OnClick_StartGame_Btn();
  void OnClick_OpenArsenal_Btn();
  void OnClick_Achieve_Btn();
  void OnClick_Rank_Btn() {}
  void OnClick_Handbook_Btn();
  void OnClick_OpenLeft_Btn();
  void OnClick_CloseLeft_Btn();

  void OnNextGame();
  void OnNextMap();
  void OnShow_GameTraInit();
  // The HUD's "LEVEL n" in the current language.
  void RefreshLevelLabel();
  void OnShow_GameProgress();
  void OnShow_BulletProgress(int type, float sum, float curNum);
  void OnPromptAnim(int type);
  void OnKillPromptAnim();
  void OnCameraSize_GameWin();
  void OnCameraSize_GameWinEnd();
  void OnSuccess_Object_False();
  void OnSuccess_Object_True();
  void OnShow_MapProgress_Img(const std::vector<int>& mapList);
  void OnShow_PlayUI_True();
  void OnShow_RedDot();
  void OnUpdate_Camera();
  // The percent text for `fallen` of `blocks` ("32%").
  static std::string ProgressPercent(int fallen, int blocks);

  PlayField* Game() const;
  eng::Camera* MainCamera() const;
  // Gives the reload bar its looks (the play field hands over the object it made for it).
  void SetMagazineDisplay(eng::GameObject* slider);

 private:
  void CloseLeft();
  void ShowHomeButtons(bool on);
  void ShowPlayView();
  void ApproachSize(float target, bool placeWalls);
  eng::Co IOnShow_PlayUI_True();
  eng::Tween cameraMove_;
  float pauseSavedScale_ = 1.f;
  int resumedListener_ = 0;
  int pausePanel_ = 0;
};
