#pragma once
// The achievements: a screen listing one row per tier of every achievement with its progress, where a
// reached tier's reward (gold, keys or a weapon) is claimed, as a rule for a rewarded video; and the
// toast that announces a newly reached tier for five seconds and opens the screen when tapped.
#include <memory>
#include <string>

#include "config/config_records.h"
#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "ui/ui_parent.h"

namespace eng {
class ScrollRect;
class Slider;
class Text;
}  // namespace eng

// One row of the achievements screen: one tier of one achievement.
class AchievementItem : public eng::Component {
  ENG_COMPONENT(AchievementItem)

 public:
  int itemID = 0;           // row index over all tiers of all achievements
  AchieveData achieveData;  // the achievement
  int targetID = 0;         // the tier within the achievement
  int target = 0;           // the tier's threshold
  int progress = 0;         // the achievement's stored progress
  int awardType = 0;        // 0 none, 1 gold, 2 keys, 3 a weapon
  std::string awardNum;     // the amount, or the weapon id, as the record writes it
  bool isDraw = false;      // the reward can be claimed now

  eng::Ref<eng::GameObject> m_Tag_Img, m_TagNum_Img;  // the badge; the tier number (a picture or its digits)
  eng::Ref<eng::Text> m_AchieveInfo_Text;
  eng::Ref<eng::Slider> m_Achieve_Slider;
  eng::Ref<eng::Text> m_AchieveProgress_Text;
  eng::Ref<eng::GameObject> m_Award_Obj, m_Weapon_Img, m_Award_Img;
  eng::Ref<eng::Text> m_AwardNum_Text;
  eng::Ref<eng::GameObject> m_DrawAward_Btn_Obj, m_FreeDrawAward_Btn_Obj;
  eng::Ref<eng::GameObject> m_Effect_Obj, m_Tick_Img_Obj;  // highlight of a claimable row; tick of a claimed one

  void Start() override;
  void OnDisable() override;

  // Sets the row up for tier `num` of `data`.
  void Init(int _itemID, const AchieveData& data, int num);
  // The award display and the buttons from the stored progress and claim flag.
  void IsDrawAwardInit();
  void OnClick_DrawAward_Btn();
  void OnClick_FreeDrawAward_Btn();
  // The reward has been earned (the video paid, or the free claim): marks the tier claimed and pays.
  void OnDrawAward();

  // "AchieveAwawd_<id>": the rewarded-video placement of this achievement.
  std::string Placement() const;
  // "Achieve_<id>": the source name gold and keys are booked under.
  std::string SourceName() const;
  // Whether this row is the free claim: tier 0 of the achievement whose id is 0.
  bool IsFreeTier() const { return targetID == 0 && achieveData.id == 0; }
  // Gold or keys still in the air (paid at once if the screen closes before they land).
  int PendingGold() const { return inFlight_.gold; }
  int PendingKeys() const { return inFlight_.keys; }

 private:
  eng::Co IOnFreeDraw();
  eng::Co IOnAddGoldAnim(int amount);
  eng::Co IOnAddKeyAnim(int keys);
  void PayPending();
  // Stores the claim of this row's tier (its reward has been paid).
  void MarkClaimed();
  // The claim button's picture: 0 the idle look, 4 the claimable one (the main screen's button art).
  void SetButtonLook(int look);

  // What the row has in the air; a copy (a new row made from the pattern row) starts with nothing.
  struct InFlight {
    int gold = 0, keys = 0;
    bool freeDrawWaiting = false;
    bool claimPending = false;  // the tier's reward is in the air; its claim is stored when it lands
    InFlight() = default;
    InFlight(const InFlight&) {}
    InFlight& operator=(const InFlight&) { return *this; }
  };
  InFlight inFlight_;
};

class AchievementsScreen : public UIParent {
  ENG_COMPONENT(AchievementsScreen)

 public:
  static inline AchievementsScreen* instance = nullptr;

  eng::Ref<eng::GameObject> m_Achieve_List;  // the rows; row 0 is the pattern
  eng::Ref<eng::GameObject> m_Return_Btn_Obj;
  eng::Ref<eng::ScrollRect> m_Achieve_Scroll;  // the view the rows scroll in (optional)

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OpenPanel() override;
  bool OnBack() override;

  // Builds one row per tier of every achievement, in file order.
  void Init();
  void OnClick_Return_Btn();
  // The row at `index` (null beyond the list).
  AchievementItem* Row(int index) const;
  // The number of rows the achievements need (tiers of all achievements).
  static int RowCount();

 private:
  // Scrolls so that the first claimable row is in view (the top when none is).
  void ScrollToFirstClaimable();
};

// The toast announcing a newly reached tier. It lies over the top of the screen for `showTime`
// seconds of game time; a tap on it opens the achievements screen. The tutorial can hold its timer.
class AchievementPrompt : public UIParent {
  ENG_COMPONENT(AchievementPrompt)

 public:
  static inline AchievementPrompt* instance = nullptr;

  float showTime = 5.f;
  float time_ = 0;       // seconds shown so far
  bool isStart = false;  // the timer runs

  eng::Ref<eng::GameObject> m_AchievePrompt_Item_Obj;  // the toast body, itself a button
  eng::Ref<eng::GameObject> m_Tag_Img, m_TagNum_Img;
  eng::Ref<eng::Text> m_Achieve_Info_Text;
  eng::Ref<eng::Slider> m_Achieve_Slider;
  eng::Ref<eng::Text> m_AchieveProgress_Text;
  eng::Ref<eng::GameObject> m_Tick_Img_Obj;
  eng::Ref<eng::GameObject> m_Close_Btn_Obj;  // a small close button on the body (optional)

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OpenPanel() override;
  void Update() override;

  // Shows tier `tagetID` of `data` with `progress` against `target` and starts the timer.
  void Init(const AchieveData& data, int tagetID, int progress, int target);
  // Stops / resumes the timer (the tutorial holds it while a step is shown over the toast).
  void IsStart_False() { isStart = false; }
  void IsStart_True() { isStart = true; }
  void OnClick_OpenAchieve_Btn();
  void OnClick_Close_Btn();

  // Makes the configuration service open this toast when a tier is first reached.
  static void InstallAnnouncer();

 private:
  void SlideIn();
  // The screen to make current when the toast goes: the one it lay over while that is still open
  // and nothing else took over meanwhile.
  ScreenId ScreenBelow() const;
  void Leave();
  eng::Vec3 restPos_{};
  bool hasRest_ = false;
};
