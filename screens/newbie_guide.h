#pragma once
// The tutorial overlay. It walks a new player through the steps of the tutorial file one at a time:
// when a screen of the current step becomes current, it dims everything but a rectangular hole over
// the step's control, frames the hole, shows the step's hint text and animates a pointing hand. The
// player's press goes through the hole to the control itself, so the control does its normal work;
// a press that began on the control and is released completes the step. The reached step is saved
// after every step, so the tutorial resumes where it stopped; after the last one the overlay closes.
//
// Targets are paths below the step's screen object ("m_Play_UI_Obj/m_OpenArsenal_Btn"). A path that
// starts with "/" is taken from the top of the scene instead, which reaches the play field's own
// objects (the aim line, "/GameRoot/Player/Subline"): such a target is placed through the main
// camera, and a press on it is found by its collider when no interface element is under the finger.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "ui/ui_parent.h"

namespace eng {
class HollowOutMask;
class Text;
}  // namespace eng

class NewbieGuide : public UIParent {
  ENG_COMPONENT(NewbieGuide)

 public:
  static inline NewbieGuide* instance = nullptr;

  // Runs the tutorial in this process although the shipped tuning keeps it off (the command line's
  // --tutorial). Call it before the interface is built: the screen manager decides when it starts.
  // It does not rewind a saved step: a player who finished the tutorial, or reached level 4, does
  // not see it again.
  static void EnableForThisRun(bool on = true);

  // Scene references.
  eng::Ref<eng::GameObject> m_HollowOutMask_Obj;     // the dimming layer
  eng::Ref<eng::HollowOutMask> outMask;              // its hollow-out mask
  eng::Ref<eng::GameObject> m_TargetMash_Obj;        // the highlight frame; its rectangle is the hole
  eng::Ref<eng::GameObject> m_PromptTargetMash_Obj;  // the outer frame, 60 wider and taller
  eng::Ref<eng::GameObject> m_Hand_Obj;              // the pointing hand; its picture at kHandPicture
  static constexpr int kHandPicture = 0;
  eng::Ref<eng::GameObject> m_Info_Obj;  // the hint box by the highlight
  eng::Ref<eng::Text> m_Info_Text;       // its text: the step's infoText key

  // The step loaded.
  int curStep = 0;
  ScreenId uiID = ScreenId::UI_None;  // the screen the step is shown on
  std::vector<int> uiIDs;
  int guideType = 0, restoreStep = 0, targetType = 0;
  std::vector<std::string> targetNames;
  eng::Vec2 targetOffset{}, targetScale{};  // reference pixels
  int animType = 0;                         // 0 tap, 1 tap and drag, else no hand
  float animAngle = 0;                      // degrees about the axis out of the screen
  std::string infoText;
  float infoPos = 0;

  std::vector<eng::Ref<eng::GameObject>> targetObj_List;  // the objects found for targetNames
  eng::Ref<eng::GameObject> targetObj;                    // the highlight frame in use
  eng::Vec3 animStartPos{}, animEndPos{};                 // screen positions of the first two targets
  eng::Sequence anim;                                     // the hand's loop

  bool isNewbie = false;      // the step is being shown, or not loaded yet
  bool isCreateAnim = false;  // the showing sequence runs
  bool isMeet = false;        // the current press began on the target
  bool isFinish = false;      // the current step is complete
  bool isTarget = false;      // the highlight may be positioned
  bool isClose = false;       // no steps are left: close on the next physics step

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  // Loads the saved step (or, with none left, asks to close).
  void OnGetCurStepTerm();
  // Starts showing the loaded step when one of its screens is current; true when it started.
  bool IsShowCurNewbieGuideStep();
  // Places both frames over the first target (or by the offset alone when nothing was found).
  void OnTargetPos();
  // The press test: a press that began on the target and is released completes the step.
  void OnClickUI();
  // Completes the current step (once) and loads the next.
  void OnGetNextStepTerm();
  // The hand animation of animType.
  void OnHandAnim();
  void KillAnim();

  // The hint text of the step's infoText key (empty when there is none).
  std::string InfoTextOf() const;
  // The name the player must press: the last segment of the first target path.
  std::string TargetName() const;
  // The object a target path names for screen `id` (null when there is none).
  static eng::GameObject* FindTarget(ScreenId id, const std::string& path);
  // Where a target is on screen: the middle of an interface element, or a world object seen through
  // the main camera.
  static eng::Vec3 TargetPoint(const eng::GameObject* target);

 private:
  eng::Co IOnShowUIStep();
  // Whether every object the step names for screen `id` is shown (a step waits while one is hidden).
  bool IsTargetShown(ScreenId id) const;
  void FindTargets();
  void SetHandPicture(int index);
  void ShowInfo();
  void HideAll();
};
