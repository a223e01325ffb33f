#pragma once
// The arsenal: every weapon of the weapon table on swipeable pages of nine slots, one group of pages
// per way of obtaining a weapon (gold lottery, key chests, level awards, try-out). Owned weapons can
// be equipped; the pages of lottery weapons sell a lucky draw for gold (dearer with every draw, a
// light hopping over the candidates before the prize is named) and free gold for a rewarded video;
// the pages of key-chest weapons show the keys held.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/resources.h"
#include "ui/ui_parent.h"

class ScrollPageTool;

// One slot: the weapon in colour (owned), the weapon as a locked silhouette (not owned), the
// equipped mark, the remaining lending time (try-out weapons), children in this order. The slot's
// own image is its plate; the slot is a button, usable only when the weapon is owned.
class ArsenalSlot : public eng::Component {
  ENG_COMPONENT(ArsenalSlot)

 public:
  static constexpr int kWeapon = 0, kLocked = 1, kEquipped = 2, kTime = 3;
  int weaponID = -1;
  bool isHas = false;
  int useType = 0;
  int getType = 0;
  float useTime = 0;  // whole seconds of lending time left (try-out weapons)

  void Start() override;
  // A lent weapon owned whose time has run out.
  bool IsExpired() const;
  // The slot's plate, picture and time text by whether the weapon can be used.
  void ShowOwnership();
  void FixedUpdate() override;

  void Init(int _weaponId);
  void OnClick_EquipCurWeapon();
  // Brings the lending time up to date from the store and writes it on child 3.
  void RefreshUseTime();

 private:
  long long refreshedAt_ = -1;  // wall-clock second of the last store refresh
};

// One page: children 0 to 8 are its slots.
class ArsenalPage : public eng::Component {
  ENG_COMPONENT(ArsenalPage)

 public:
  int getType = 0;  // the position of the page's group in the configuration's list of groups

  // Shows slot i with the i-th id of `_list`, hides the slots past its end.
  void Init(int _getType, const std::vector<int>& _list);
  ArsenalSlot* Item(int i) const;
};

class ArsenalScreen : public UIParent {
  ENG_COMPONENT(ArsenalScreen)

 public:
  static constexpr int kSlotsPerPage = 9;
  static constexpr int kPlateOwned = 0, kPlateLocked = 1, kPlateLit = 2;
  // Children the layout puts in this order: the free-gold button first in the gold button row, a
  // gold button's amount text first, the key group's "find more" line third.
  static constexpr int kFreeGoldButton = 0, kGoldButtonAmount = 0, kKeyInfo = 2;

  static inline ArsenalScreen* instance = nullptr;

  eng::Ref<eng::GameObject> m_CurWeapon_Img_Obj;
  eng::Ref<eng::GameObject> m_CurWeaponName_Text_Obj;  // the equipped weapon's name under its picture
  eng::Ref<eng::GameObject> m_Arsenal_ScrollView_Obj;  // carries the pager
  eng::Ref<eng::GameObject> m_Arsenal_Content;         // the pages; page 0 is the pattern
  eng::Ref<eng::GameObject> m_Page_List;               // one dot per page; dot 0 is the pattern
  eng::Ref<eng::GameObject> m_CurPage_Img_Obj;         // the marker on the current page's dot
  eng::Ref<eng::GameObject> m_PageType_Text_Obj;       // the current page's group name
  eng::Ref<eng::GameObject> m_GoldBtn_List;            // child 0 the free-gold button, child 1 the lottery
  eng::Ref<eng::GameObject> m_Buy_Btn_obj;             // child 0: "-" and the price
  std::string goldLottoPrice = "0";
  eng::Ref<eng::GameObject> m_AddGold_Btn_Obj;  // child 0: "+" and the amount
  std::string addGoldNum = "0";
  eng::Ref<eng::GameObject> m_Key_Obj;   // child 2 shows half a second after the rest
  eng::Ref<eng::GameObject> m_Key_List;  // three key icons
  eng::Ref<eng::GameObject> m_Retrun_Btn;
  eng::Ref<eng::GameObject> m_Panle_Obj;                     // covers the screen while a draw animates
  std::vector<std::shared_ptr<eng::Sprite>> m_Item_Sprites;  // plates: owned, locked, lit
  int curPage = 0;
  int pageSum = 0;
  eng::Ref<eng::GameObject> lastItemObj;  // the slot with the equipped mark
  std::vector<int> pageType_List;         // the group (getType) of each page

  // The slots the last draw's light visited, in order (slot indices on the drawn page).
  std::vector<int> hopTrail;
  // The weapon the last draw won, -1 before any.
  int lottoWeaponID = -1;

  // The weighted draw over a page: running totals of the candidates' weights by weapon id, in slot
  // order, and the candidates' slot indices.
  struct LottoCandidates {
    std::vector<std::pair<int, int>> totals;
    std::vector<int> slots;
    int total = 0;
  };

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnDisable() override;
  void OpenPanel() override;
  bool OnBack() override;

  void Init();
  void OnArsenalContent_Init();
  void OnPageListInit();
  void OnShowCurPagesImg(int _page);
  void OnShow_Btn();
  void OnShow_KeyList_True();
  void OnShowCurWeapon_Select(eng::GameObject* _itemObj);

  void OnClick_GoldLotto_Btn();
  void OnClick_AddGold_Btn();
  void OnAddGold();
  void OnClick_Retrun_Btn();

  // Shown slots of the current page whose weapon exists and is not owned.
  LottoCandidates GatherLottoCandidates() const;
  // The weapon a draw from 0 to total - 1 wins: the first candidate whose running total is above it.
  static int PickLottoWinner(const LottoCandidates& c, int draw);
  // True while a draw's animation runs (the cover is up).
  bool IsDrawing() const;

  ArsenalPage* Page(int index) const;
  ScrollPageTool* Pager() const;
  // Puts a plate picture on a slot.
  void SetPlate(eng::GameObject* slot, int plate) const;

 private:
  eng::Co IOnShow_Btn();
  eng::Co IOnShow_Buy_Btn_True();
  eng::Co IOnShow_KeyList();
  eng::Co IOnGoldLottoAnim(int _weaponID, std::vector<int> _itemList);
  eng::Co IOnAddGold();
  // Pages side by side, one view wide each, and the content as wide as all of them.
  void ArrangePages();
  // The shown dots in a centred row.
  void ArrangeDots();
  void StopButtonSequences();

  eng::SequenceHandle btnSeq_, groupSeq_;
  int pendingGold_ = 0;  // gold of coins still flying (already stored), shown at once if the screen closes
};
