#pragma once
// The small screens: loading, the no-connection notice, a weapon gained, the prompt toast, the rating
// request, the challenge-over dialog, the try-out offer and the map album. Each is opened through the
// screen manager and closes itself through it.
#include <memory>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "platform/resources/resources.h"
#include "ui/ui_parent.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class LoadingScreen : public UIParent {
  ENG_COMPONENT(LoadingScreen)

 public:
  eng::Ref<eng::GameObject> m_Panel_Obj;
  eng::Ref<eng::Slider> m_Loading_Slider;
  eng::Ref<eng::Text> m_LoadingInfo_Text;
  int infoSum = 0;  // loading tips "txt_loading_info_0" ...
  static constexpr float kLoadingSpeed = 5.f, kMaxValue = 10.f;
  float loadingSpeed = kLoadingSpeed;  // per second
  float maxValue = kMaxValue;
  float curValue = 0;
  bool isStart = false;
  // Seconds the player watched the start-up screen's bar fill before this screen could open (a game
  // that starts in real time, in a window or a browser's page; 0 in a run driven frame by frame). The
  // bar goes on from there, so the home screen comes once both the bar and the start are done.
  static inline float shownBefore = 0;

  void OpenPanel() override;
  void Update() override;
  void Init();
};

class NetworkDialog : public UIParent {
  ENG_COMPONENT(NetworkDialog)

 public:
  eng::Ref<eng::GameObject> m_Refresh_Btn_Obj;

  void Start() override;
  void OpenPanel() override;
  void Update() override;
  void OnClick_Refresh_Btn();

 private:
  eng::Co IShowRefresh();
};

class GainDialog : public UIParent {
  ENG_COMPONENT(GainDialog)

 public:
  eng::Ref<eng::GameObject> m_Award_Obj, m_Weapon_Img_Obj, m_Return_Btn;
  eng::Ref<eng::GameObject> m_WeaponName_Text_Obj;  // the weapon's name under its picture

  void Start() override;
  void OpenPanel() override;
  bool OnBack() override;
  // Equips the weapon and shows it.
  void Init(int _itemID);
  void OnClick_Return_Btn();

 private:
  eng::Co IShow();
};

class PromptDialog : public UIParent {
  ENG_COMPONENT(PromptDialog)

 public:
  float closeTime = 2.f;
  eng::Ref<eng::Text> m_Prompt_Text;
  float time_ = 0;
  bool isStart = false;

  void OpenPanel() override;
  void Update() override;
  // The back key closes the toast at once.
  bool OnBack() override;
  // Shows the language text of `prompt` (a text key) and starts the countdown again.
  void Init(const std::string& prompt);
  // Shows `text` as it is (for messages the language files lack) and starts the countdown again.
  void InitText(const std::string& text);
  void OnClick_Close();
  // Opens the toast from screen `from` with the text of `key`, `fallback` when the key is missing.
  static void Show(ScreenId from, const std::string& key, const std::string& fallback);
};

class RateDialog : public UIParent {
  ENG_COMPONENT(RateDialog)

 public:
  eng::Ref<eng::GameObject> m_Retrun_Btn_Obj, m_Evaluate_Btn_Obj;

  void Start() override;
  bool OnBack() override;
  void OnClick_Retrun_Btn();
  void OnClick_Evaluate_Btn();
};

class ReliveDialog : public UIParent {
  ENG_COMPONENT(ReliveDialog)

 public:
  eng::Ref<eng::GameObject> m_MapProgress_List, m_NoThanks_Btn_Obj, m_Relive_Btn_Obj, m_Skip_Btn_Obj;
  eng::Ref<eng::GameObject> m_Info_Text_Obj;  // the relive offer's question
  int mapID = 0, curID = 0;

  void Start() override;
  void OpenPanel() override;
  void OnOpenedWith(int code) override;
  // The challenge run ended: offer more time for a video (when one is ready), else move on.
  void Init(std::shared_ptr<eng::Sprite> mapSprite, int _curID, int _mapID);
  void OnClick_NoThanks_Btn();
  void OnClick_Relive_Btn();
  void OnRelive();

 private:
  eng::Co IShowNoThanks();
};

class TryOutDialog : public UIParent {
  ENG_COMPONENT(TryOutDialog)

 public:
  eng::Ref<eng::GameObject> m_Award_Obj, m_Weapon_Img_Obj, m_FreeGet_Btn, m_Return_Btn;
  int itemID = -1;

  void Start() override;
  void OpenPanel() override;
  void OnOpenedWith(int code) override { Init(); }
  bool OnBack() override;
  void Init();
  void OnClick_FreeGet_Btn();
  void OnClick_Return_Btn();
  // The weapon the offer draws: weighted among the try-out weapons but the result screen's award
  // weapon; -1 when there is none.
  static int DrawWeapon();

 private:
  eng::Co IShow();
};

class HandbookCard : public eng::Component {
  ENG_COMPONENT(HandbookCard)

 public:
  static constexpr int kQuarterPicture = 0;   // a quarter mask's child showing its part of the picture
  eng::Ref<eng::GameObject> m_Map_Img;        // the map's picture
  eng::Ref<eng::GameObject> m_Mask_List_Obj;  // four quarter masks, each with the picture at kQuarterPicture
  eng::Ref<eng::GameObject> m_Mask_Img_Obj;   // one mask over the whole picture
  eng::Ref<eng::GameObject> m_Plate_Obj;      // the card's plate (this object when unset)
  MapData mapData;
  bool hasMap = false;

  void Init(const MapData& data, std::shared_ptr<eng::Sprite> bgSprite, std::shared_ptr<eng::Sprite> unlockSprite);
};

class HandbookScreen : public UIParent {
  ENG_COMPONENT(HandbookScreen)

 public:
  eng::Ref<eng::GameObject> m_Map_List;  // item 0 is the pattern
  eng::Ref<eng::GameObject> m_Return_Btn_Obj;
  std::shared_ptr<eng::Sprite> m_ItemUnlock_Sprite;
  std::vector<std::shared_ptr<eng::Sprite>> m_ItemBG_Sprites;

  void Start() override;
  void OpenPanel() override;
  bool OnBack() override;
  void Init();
  void OnClick_Return_Btn();
  // A won level fills the album: the next locked quarter of the first album picture (maps of group
  // 1, in file order) that still has one is unlocked. Returns the map id, -1 when the album is full.
  static int UnlockNextAlbumQuarter();
};
