#pragma once
// The two chest screens. Key chests: nine closed chests, each key opens one; every chest pays gold but
// one per visit may hold the visit's prize weapon, likelier the more chests are open and certain at
// the ninth. Challenge chests: three chests after a challenge run, the first free and the others for a
// video; the second may and the third does hold the prize weapon.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "ui/ui_parent.h"

// A chest's children in the layout's order, for both screens: the closed chest (its animation), then
// the opened content; in the content the gold label third (the amount first in it) and the weapon
// picture fourth.
struct GiftChest {
  static constexpr int kClosed = 0, kContent = 1, kGoldLabel = 2, kGoldAmount = 0, kWeapon = 3;
};

// One key chest: the closed chest and the opened content (GiftChest). The chest is a button.
class KeyChest : public eng::Component {
  ENG_COMPONENT(KeyChest)

 public:
  int ItemId = 0;
  eng::Ref<eng::GameObject> m_Gift_Anim_Obj, m_Award_Obj;

  void Start() override;
  void Init(int i);
  void OnClick_OpenGift_Btn();
};

class KeyChestScreen : public UIParent {
  ENG_COMPONENT(KeyChestScreen)

 public:
  static inline KeyChestScreen* instance = nullptr;

  static constexpr int kPrize = 1;        // m_Award_Obj's child that shows the prize
  eng::Ref<eng::GameObject> m_Award_Obj;  // the prize on show
  int award_WeaponID = -1;
  std::shared_ptr<eng::Sprite> weaponSprite;
  eng::Ref<eng::GameObject> m_OpenGift_List_Obj;  // nine chests
  eng::Ref<eng::GameObject> m_Bottom_Tra_0, m_Key_List, m_Bottom_Tra_1, m_FreeAddKey_Btn, m_Return_Btn;
  eng::Ref<eng::GameObject> m_FlyGold_Tmpl;
  int addKeyNum = 3;
  int goldNum = 0;
  int keyStartNum = 0;
  int giftNum = 9;
  bool isGetSkill = false;
  int lottoNum = 0;
  int lottoSum = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnDisable() override;
  void OpenPanel() override;

  void Init();
  void OnAwardInit();
  // Opens chest `_id` when a key is left; false otherwise.
  bool OpenGift(int _id);
  void OnLotteryProcess(int _id);
  void OnLottoResult_Gold(int _id);
  void OnLottoResult_Skin(int _id);
  void OnBottom_Tra_Init();
  void OnShowKeys();
  void OnClick_FreeAddKey_Btn();
  void OnFreeAddKey();
  void OnClick_Return_Btn();
  // The key-chest prize: weapon 3 on the very first visit unless owned, else a weighted draw among the
  // key-chest weapons not owned and not the result screen's award weapon; -1 when none is left.
  static int DrawPrize();
  // Whether the `lottoSum`-th chest of a visit holds the prize, for a draw from 0 to 10000: the odds of
  // its third of the visit, and always at the ninth.
  static bool ChestHoldsPrize(int lottoSum, int draw);

  eng::Co IOnAddGoldAnim(int _addGoldNum, int _id);

 private:
  eng::Co IShowOutOfKeysBar();
  eng::Co IHoldVideoClaim();
  eng::GameObject* Chest(int id) const;
  // Chests of the visit still closed.
  int ClosedChests() const;
  // Keys held in the screen, stored at once: the store always holds the keys still to spend.
  void SetKeys(int keys);
  int pendingGold_ = 0;            // gold of coins still flying (already stored), shown at once if the screen closes
  eng::SequenceHandle bottomBar_;  // the out-of-keys bar's sequence
  // A free-keys video was started and its keys may still come: its button and the return take no tap.
  bool videoClaimPending_ = false;
  eng::SequenceHandle videoClaim_;
};

// One challenge chest: the closed chest and the opened content (GiftChest, as for key chests), and a
// button that opens it for a video.
class ChallengeChest : public eng::Component {
  ENG_COMPONENT(ChallengeChest)

 public:
  int ItemId = 0;
  eng::Ref<eng::GameObject> m_Gift_Anim_Obj, m_Award_Obj, m_FreeOpen_Btn;
  bool isOpen = false;

  void Start() override;
  void Init(int i);
  void OnClick_OpenGift_Btn();
  void OnClick_FreeOpen_Btn();
  void OnFreeOpen();
};

class ChallengeChestScreen : public UIParent {
  ENG_COMPONENT(ChallengeChestScreen)

 public:
  static inline ChallengeChestScreen* instance = nullptr;

  eng::Ref<eng::GameObject> m_Award_Obj, m_Award_Img_Obj;
  int award_WeaponID = -1;
  std::shared_ptr<eng::Sprite> weaponSprite;
  eng::Ref<eng::GameObject> m_OpenGift_List_Obj;  // three chests
  eng::Ref<eng::GameObject> m_Return_Btn_Obj;
  int addKeyNum = 3;
  int goldNum = 0;
  int giftNum = 3;
  bool isMuchGold = false;
  bool isGetSkill = false;
  int openSum = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnDisable() override;
  void OpenPanel() override;

  void Init();
  void OpenGift(int _id);
  void OnLottoResult_Gold(int _id);
  void OnLottoResult_Skin(int _id);
  void OnClick_Retrun_Btn();
  // The challenge prize: a weighted draw among the weapons of the challenge prize group not owned and
  // not the result screen's award weapon; -1 when none is left.
  static int DrawPrize();
  // Whether the chest opened after `openedBefore` others holds the prize `prize` (-1: none), for a
  // draw from 0 to 10000 (used by the second chest only) and whether the prize was already won.
  static bool ChestHoldsPrize(int openedBefore, int draw, int prize, bool won);
  // A chest's video was started and may still pay: the chests' video buttons and the return take no
  // tap meanwhile (a little longer than the reward's own wait after the video closes).
  bool IsVideoClaimPending() const { return videoClaimPending_; }
  void HoldVideoClaim();
  // The video has paid: the buttons take taps again.
  void EndVideoClaim();

 private:
  eng::Co IOnAddGoldAnim(int _addGoldNum, int _id);
  eng::Co IHoldVideoClaim();
  eng::GameObject* Chest(int id) const;
  int pendingGold_ = 0;  // gold of coins still flying (already stored)
  bool videoClaimPending_ = false;
  eng::SequenceHandle videoClaim_;
};
