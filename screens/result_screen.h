#pragma once
// The result screen after a won level (and after the challenge chests): it books the level, shows
// the gold it earned, moves the award-weapon bar on and offers the weapon when the bar is full, pays
// the gold plainly or tripled for a video, shows the way to the next challenge, and moves on to the
// next level or, with three keys, to the key chests first.
#include <string>

#include "platform/core/math.h"
#include "ui/ui_parent.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class ResultScreen : public UIParent {
  ENG_COMPONENT(ResultScreen)

 public:
  static inline ResultScreen* instance = nullptr;
  // Children the layout puts at these places: the gold panel's amount second; a collect button's
  // amount first; a mark's "done" star second in the challenge strip (the marks themselves in order).
  static constexpr int kGoldAmount = 1, kCollectAmount = 0, kMarkDone = 1;

  eng::Ref<eng::GameObject> m_FlyGold_Tmpl;
  eng::Ref<eng::GameObject> m_AwardWeaponProgress_Obj, m_AwardWeaponProgress_Anim_obj;
  eng::Ref<eng::Image> m_Stroke_Img, m_AwardWeaponProgress_Mask, m_AwardWeaponProgress_Img;
  eng::Ref<eng::Text> m_AwardWeaponProgress_Text;
  eng::Ref<eng::GameObject> m_Gold_Obj;  // the spinning coin and the amount
  eng::Ref<eng::GameObject> m_Btn_List_0, m_Clam_Btn, m_GlveUp_Btn;
  eng::Ref<eng::GameObject> m_Btn_List_1, m_DrawAward_Btn, m_DoubleDraw_Btn;
  eng::Ref<eng::GameObject> m_Btn_List_2, m_Next_Btn, m_OpenGift_Btn;
  eng::Ref<eng::GameObject> m_ChallengeProgress_Obj, m_ChallengeProgress_Slider_List;
  int curChallengeProgress = 0;
  std::string award_gold = "0";
  int awardWeaponID = -1;
  int curAwardWeaponProgress = 0, endAwardWeaponProgress = 0;
  float progress = 0;
  bool isAnim = false, isDrawWeapon = false, isDrawArawd = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnOpenedWith(int code) override { Init(code); }

  void Init(int type);
  void OnAwardWeaponProgress_Init();
  void RefreshAwardWeapon();
  void OnShowWeaponClaim();
  void OnShowAwardDraw();
  void OnShow_ChallengeProgress_Init();
  void OnUpdate_AwardWeaponProgress();

  void OnClick_Clam_Btn();
  void OnClick_GlveUp_Btn();
  void OnClick_DrawAward_Btn();
  void OnClick_DoubleDraw_Btn();
  void OnClick_OpenGift_Btn();
  void OnClick_Next_Btn();
  void OnClam();
  void OnDoubleDraw();
  void OnClose();

  // The gold flight with a multiplier from a start position (interface world position).
  eng::Co IOnAddGoldAnim(int _double, eng::Vec3 _startPos);

 private:
  eng::Co IInit();
  eng::Co IShowList0();
  eng::Co IShowList1();
  eng::Co IOnShow_ChallengeProgress_Init();
  eng::Co IHoldVideoClaim();
  void ShowProgress(int percent);
  // A video was started for a reward of this screen and its reward may still come (it comes 0.5 s of
  // game time after the video closes, and game time stands still while it plays): the reward
  // buttons take no tap meanwhile.
  bool videoClaimPending_ = false;
};
