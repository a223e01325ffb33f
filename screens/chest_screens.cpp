#include "screens/chest_screens.h"

#include <algorithm>

#include "config/static_data.h"
#include "config/game_config.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "progress/user_data.h"
#include "screens/dialogs.h"
#include "screens/gold_flight.h"
#include "screens/video_badge.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "screens/result_screen.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
using eng::Vec3;
using services::GameAdvert;
namespace {

// A weighted draw among the weapons of `group` the player does not own, leaving out the result
// screen's award weapon: running totals, a draw from 1 to total - 1, the first total above it.
int DrawAmong(int group) {
  std::vector<std::pair<int, int>> dic;
  int total = 0;
  int award = UserData::GetAwardWeaponID();
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons) {
    if (w.getType != group || UserData::IsHasWeapon(w.id) || w.id == award) continue;
    total += w.odd;
    dic.emplace_back(w.id, total);
  }
  if (total <= 0) return -1;
  return ConfigTables::GetDicKey(eng::Random::Range(1, total), dic);
}

std::shared_ptr<eng::Sprite> PrizePicture(int id) {
  if (id > 0)
    if (const WeaponData* w = ConfigTables::GetWeaponData(id)) return GameAssets::LoadSprite(w->sprite);
  return GameConfig::Instance ? GameConfig::Instance->m_Gold_Sprite : nullptr;
}

// The closed chest rocks gently until it is opened.
void Wobble(GameObject* closed, int index) {
  if (!closed) return;
  eng::Tweens::Kill(&closed->transform());
  closed->transform().SetLocalEulerAngles({0, 0, -5});
  eng::Tweens::DOLocalRotate(closed->transform(), {0, 0, 5}, 0.55f)
      .SetEase(eng::Ease::InOutQuad)
      .SetDelay(0.07f * index)
      .SetLoops(-1, eng::LoopType::Yoyo);
}

// The opened content pops into place.
void Pop(GameObject* content) {
  if (!content) return;
  content->SetActive(true);
  content->transform().SetLocalScale(0.3f);
  eng::Tweens::DOScale(content->transform(), 1.f, 0.35f).SetEase(eng::Ease::OutBack);
}

void ShowGoldLabel(GameObject* content, int amount) {
  GameObject* label = ui::Child(content, GiftChest::kGoldLabel);
  ui::SetText(ui::Child(label, GiftChest::kGoldAmount), "+ " + std::to_string(amount));
  ui::Show(label, true);
  ui::Show(ui::Child(content, GiftChest::kWeapon), false);
}

// A video's reward comes 0.5 s of game time after the video closes (game time stands still while it
// plays); the claim is held a little longer, so a paid reward always lands before the next tap counts
// and a video given up lets the player try again after it.
constexpr double kVideoClaimHold = 1.0;

void ShowWeapon(GameObject* content, const std::shared_ptr<eng::Sprite>& picture) {
  ui::Show(ui::Child(content, GiftChest::kGoldLabel), false);
  GameObject* pic = ui::Child(content, GiftChest::kWeapon);
  ui::SetSprite(pic, picture);
  ui::Show(pic, true);
}

}  // namespace

// ------------------------------------------------------------------------------------- a key chest

void KeyChest::Start() {
  ui::OnClick(gameObject(), [this] { OnClick_OpenGift_Btn(); });
}

void KeyChest::Init(int i) {
  ItemId = i;
  if (m_Gift_Anim_Obj) {
    m_Gift_Anim_Obj->SetActive(true);
    Wobble(m_Gift_Anim_Obj.get(), i);
  }
  ui::Show(m_Award_Obj, false);
  ui::SetInteractable(gameObject(), true);
}

void KeyChest::OnClick_OpenGift_Btn() {
  KeyChestScreen* screen = KeyChestScreen::instance;
  if (!screen || screen->keyStartNum <= 0) return;
  screen->OnLotteryProcess(ItemId);
  ui::SetInteractable(gameObject(), false);
}

// -------------------------------------------------------------------------------- the key chests

void KeyChestScreen::Awake() { instance = this; }
void KeyChestScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void KeyChestScreen::OnDisable() {
  // Coins still in the air when the screen closes: their gold is stored already, the wallet shows it.
  if (pendingGold_ > 0 && WalletBar::instance) WalletBar::instance->RefreshGoldText();
  pendingGold_ = 0;
}

void KeyChestScreen::Start() {
  ui::OnClick(m_FreeAddKey_Btn, [this] { OnClick_FreeAddKey_Btn(); });
  ui::OnClick(m_Return_Btn, [this] { OnClick_Return_Btn(); });
}

void KeyChestScreen::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

GameObject* KeyChestScreen::Chest(int id) const { return ui::Child(m_OpenGift_List_Obj, id); }

int KeyChestScreen::ClosedChests() const { return std::max(9 - lottoSum, 0); }

void KeyChestScreen::SetKeys(int keys) {
  keyStartNum = keys;
  UserData::SetKey(keys);
}

void KeyChestScreen::Init() {
  lottoNum = lottoSum = 0;
  videoClaim_.Stop();
  videoClaimPending_ = false;
  isGetSkill = false;
  // The keys stay stored until a chest spends them, so a game that ends mid-visit keeps the rest.
  keyStartNum = UserData::GetKey();
  OnAwardInit();
  for (int i = 0; i < 9; ++i)
    if (GameObject* c = Chest(i))
      if (auto* item = c->GetComponent<KeyChest>()) item->Init(i);
  OnBottom_Tra_Init();
}

int KeyChestScreen::DrawPrize() {
  if (UserData::GetKeyLottoNum() == 0 && !UserData::IsHasWeapon(StaticData::firstKeyLotto_WeaponID))
    return StaticData::firstKeyLotto_WeaponID;
  return DrawAmong(1);
}

void KeyChestScreen::OnAwardInit() {
  award_WeaponID = DrawPrize();
  if (award_WeaponID <= 0) isGetSkill = true;
  weaponSprite = PrizePicture(award_WeaponID);
  ui::SetSprite(ui::Child(m_Award_Obj, kPrize), weaponSprite);
}

bool KeyChestScreen::ChestHoldsPrize(int lottoSum, int draw) {
  if (lottoSum >= 9) return true;
  int band = std::clamp((lottoSum - 1) / 3, 0, static_cast<int>(StaticData::keyGiftAwardOdds.size()) - 1);
  return draw < StaticData::keyGiftAwardOdds[band];
}

bool KeyChestScreen::OpenGift(int _id) {
  if (keyStartNum <= 0) return false;
  OnLotteryProcess(_id);
  return true;
}

void KeyChestScreen::OnLotteryProcess(int _id) {
  GameObject* chest = Chest(_id);
  if (!chest || !ui::IsShown(ui::Child(chest, GiftChest::kClosed)) || keyStartNum <= 0) return;
  Vibration::PlayShakeType(1);
  Achievements::AddProgress("openGift", 1);
  if (auto* stats = StatisticData::instance) stats->OnStatistic_KeyLotto();
  GameObject* closed = ui::Child(chest, GiftChest::kClosed);
  eng::Tweens::Kill(&closed->transform());
  closed->SetActive(false);
  Pop(ui::Child(chest, GiftChest::kContent));
  ++lottoSum;
  SetKeys(keyStartNum - 1);
  OnShowKeys();
  bool weapon = false;
  if (award_WeaponID > 0 && !isGetSkill) {
    if (StaticData::isOpenKeyGiftRule == 1 && UserData::GetKeyLottoNum() == 1)
      weapon = true;
    else
      weapon = ChestHoldsPrize(lottoSum, eng::Random::Range(0, 10001));
  }
  if (weapon)
    OnLottoResult_Skin(_id);
  else
    OnLottoResult_Gold(_id);
  OnBottom_Tra_Init();
}

void KeyChestScreen::OnLottoResult_Gold(int _id) {
  UserData::AddKeyLottoNum(1);
  goldNum = Economy::GetLottoGold();
  StartCoroutine(IOnAddGoldAnim(goldNum, _id));
  ShowGoldLabel(ui::Child(Chest(_id), GiftChest::kContent), goldNum);
}

void KeyChestScreen::OnLottoResult_Skin(int _id) {
  UserData::AddKeyLottoNum(1);
  isGetSkill = true;
  ++lottoNum;
  UserData::AddWeapon(award_WeaponID, 1);
  ShowWeapon(ui::Child(Chest(_id), GiftChest::kContent), weaponSprite);
  UserData::SetRecentWeapon(award_WeaponID);
  if (auto* gain = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_OpenGift)) gain->Init(award_WeaponID);
}

eng::Co KeyChestScreen::IOnAddGoldAnim(int _addGoldNum, int _id) {
  GameObject* chest = Chest(_id);
  Vec3 from = ui::CenterOf(chest);
  gold_flight::Launch(m_FlyGold_Tmpl.get(), gameObject(), from, gold_flight::CoinCount(_addGoldNum));
  // Stored as the chest opens; the wallet counts it when the coins land.
  WalletBar::StoreGold(std::to_string(_addGoldNum), "KeyGift");
  pendingGold_ += _addGoldNum;
  co_await eng::Wait(gold_flight::kFlightSeconds);
  pendingGold_ -= _addGoldNum;
  if (WalletBar::instance) WalletBar::instance->RefreshGoldText();
}

void KeyChestScreen::OnShowKeys() {
  for (int i = 0; i < 3; ++i) ui::Show(ui::Child(m_Key_List, i), keyStartNum > i);
}

void KeyChestScreen::OnBottom_Tra_Init() {
  // Keys are of use only while a chest is closed; with none left the way out shows.
  if (keyStartNum > 0 && ClosedChests() > 0) {
    ui::Show(m_Bottom_Tra_0, true);
    OnShowKeys();
    ui::Show(m_Bottom_Tra_1, false);
    return;
  }
  ui::Show(m_Bottom_Tra_0, false);
  bottomBar_.Stop();
  bottomBar_ = StartCoroutine(IShowOutOfKeysBar());
}

eng::Co KeyChestScreen::IShowOutOfKeysBar() {
  ui::Show(m_Return_Btn, false);
  ui::Show(m_FreeAddKey_Btn, false);
  ui::Show(m_Bottom_Tra_1, true);
  if (ClosedChests() > 0) {
    if (auto* stats = StatisticData::instance) stats->OnStatistic_ShowRewardAdSum("FreeAddKey");
    ui::Show(m_FreeAddKey_Btn, true);
    co_await eng::Wait(2.0);
  }
  ui::Show(m_Return_Btn, true);
}

void KeyChestScreen::OnClick_FreeAddKey_Btn() {
  // A second video while the first one's keys are on their way would be watched for nothing.
  if (videoClaimPending_) return;
  if (GameAdvert::ShowRequestRewardBasedVideo("FreeAddKey", [this] { OnFreeAddKey(); }))
    videoClaim_ = StartCoroutine(IHoldVideoClaim());
  else
    PromptDialog::Show(ScreenId::UI_OpenGift, kVideoUnavailableKey, kVideoUnavailableText);
}

eng::Co KeyChestScreen::IHoldVideoClaim() {
  videoClaimPending_ = true;
  co_await eng::Wait(kVideoClaimHold);
  videoClaimPending_ = false;
}

void KeyChestScreen::OnFreeAddKey() {
  // The keys have come: the bar takes taps again.
  videoClaim_.Stop();
  videoClaimPending_ = false;
  // Three keys, but never more than there are chests left to open (a reward can arrive late, after
  // the chests it was meant for were opened with other keys).
  SetKeys(std::min(3, ClosedChests()));
  // Only the out-of-keys bar's sequence stops: the coins of chests just opened fly on.
  bottomBar_.Stop();
  OnBottom_Tra_Init();
}

void KeyChestScreen::OnClick_Return_Btn() {
  // Leaving before free keys on their way arrive would store them for a visit already over.
  if (videoClaimPending_) return;
  UserData::SetKey(0);
  CloseSelf();
  if (ResultScreen* r = ResultScreen::instance) r->OnClick_Next_Btn();
}

// -------------------------------------------------------------------------------- a challenge chest

void ChallengeChest::Start() {
  ui::OnClick(gameObject(), [this] { OnClick_OpenGift_Btn(); });
  ui::OnClick(m_FreeOpen_Btn, [this] { OnClick_FreeOpen_Btn(); });
}

void ChallengeChest::Init(int i) {
  isOpen = false;
  ItemId = i;
  if (m_Gift_Anim_Obj) {
    m_Gift_Anim_Obj->SetActive(true);
    Wobble(m_Gift_Anim_Obj.get(), i);
  }
  ui::Show(m_Award_Obj, false);
  ui::Show(ui::Child(m_Award_Obj, GiftChest::kGoldLabel), false);
  ui::Show(ui::Child(m_Award_Obj, GiftChest::kWeapon), false);
  ui::SetInteractable(gameObject(), true);
  ui::Show(ui::Child(gameObject(), GiftChest::kClosed), true);
  ui::Show(m_FreeOpen_Btn, false);
}

void ChallengeChest::OnClick_OpenGift_Btn() {
  if (isOpen) return;
  isOpen = true;
  if (GameObject* closed = ui::Child(gameObject(), GiftChest::kClosed)) {
    eng::Tweens::Kill(&closed->transform());
    closed->SetActive(false);
  }
  ui::SetInteractable(gameObject(), false);
  ui::Show(m_FreeOpen_Btn, false);
  if (ChallengeChestScreen* screen = ChallengeChestScreen::instance) screen->OpenGift(ItemId);
}

void ChallengeChest::OnClick_FreeOpen_Btn() {
  ChallengeChestScreen* screen = ChallengeChestScreen::instance;
  // While a chest's video may still pay, no other video starts: the first would be watched for nothing.
  if (isOpen || (screen && screen->IsVideoClaimPending())) return;
  if (GameAdvert::ShowRequestRewardBasedVideo("OpenGift_Challenge", [this] { OnFreeOpen(); })) {
    if (screen) screen->HoldVideoClaim();
  } else {
    PromptDialog::Show(ScreenId::UI_OpenGift_2, kVideoUnavailableKey, kVideoUnavailableText);
  }
}

void ChallengeChest::OnFreeOpen() {
  if (ChallengeChestScreen* screen = ChallengeChestScreen::instance) screen->EndVideoClaim();
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ChallengeGame_OpenGift();
  OnClick_OpenGift_Btn();
}

// -------------------------------------------------------------------------- the challenge chests

void ChallengeChestScreen::Awake() { instance = this; }
void ChallengeChestScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ChallengeChestScreen::OnDisable() {
  if (pendingGold_ > 0 && WalletBar::instance) WalletBar::instance->RefreshGoldText();
  pendingGold_ = 0;
}

void ChallengeChestScreen::Start() {
  ui::OnClick(m_Return_Btn_Obj, [this] { OnClick_Retrun_Btn(); });
}

void ChallengeChestScreen::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

GameObject* ChallengeChestScreen::Chest(int id) const { return ui::Child(m_OpenGift_List_Obj, id); }

int ChallengeChestScreen::DrawPrize() { return DrawAmong(StaticData::challengeGiftAwardType); }

void ChallengeChestScreen::Init() {
  isGetSkill = false;
  videoClaim_.Stop();
  videoClaimPending_ = false;
  openSum = 0;
  Achievements::AddProgress("challengeWin", 1);
  if (auto* stats = StatisticData::instance) stats->OnStatistic_OpenUI_ChallengeGift();
  award_WeaponID = DrawPrize();
  weaponSprite = PrizePicture(award_WeaponID);
  ui::SetSprite(m_Award_Img_Obj.get(), weaponSprite);
  for (int i = 0; i < 3; ++i)
    if (GameObject* c = Chest(i))
      if (auto* item = c->GetComponent<ChallengeChest>()) item->Init(i);
}

bool ChallengeChestScreen::ChestHoldsPrize(int openedBefore, int draw, int prize, bool won) {
  if (openedBefore == 1) return prize >= 0 && draw <= StaticData::challengeGiftAwardOdds;
  if (openedBefore >= 2) return prize >= 0 && !won;
  return false;
}

void ChallengeChestScreen::OpenGift(int _id) {
  Achievements::AddProgress("openGift", 1);
  Vibration::PlayShakeType(1);
  // Only the second chest draws, and only when there is a prize to win.
  int draw = openSum == 1 && award_WeaponID >= 0 ? eng::Random::Range(0, 10001) : 0;
  bool weapon = ChestHoldsPrize(openSum, draw, award_WeaponID, isGetSkill);
  if (weapon)
    OnLottoResult_Skin(_id);
  else
    OnLottoResult_Gold(_id);
  ++openSum;
  for (int i = 0; i < 3; ++i) {
    GameObject* c = Chest(i);
    auto* item = c ? c->GetComponent<ChallengeChest>() : nullptr;
    if (!item) continue;
    ui::SetInteractable(c, false);
    ui::Show(item->m_FreeOpen_Btn, !item->isOpen);
  }
}

void ChallengeChestScreen::OnLottoResult_Gold(int _id) {
  goldNum = Economy::GetOpenGiftGold();
  GameObject* content = ui::Child(Chest(_id), GiftChest::kContent);
  ShowGoldLabel(content, goldNum);
  Pop(content);
  StartCoroutine(IOnAddGoldAnim(goldNum, _id));
}

void ChallengeChestScreen::OnLottoResult_Skin(int _id) {
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ChallengeGame_GetWeapon(award_WeaponID, _id);
  isGetSkill = true;
  UserData::AddWeapon(award_WeaponID, 1);
  GameObject* content = ui::Child(Chest(_id), GiftChest::kContent);
  ShowWeapon(content, weaponSprite);
  Pop(content);
  UserData::SetRecentWeapon(award_WeaponID);
  if (auto* gain = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_OpenGift_2)) gain->Init(award_WeaponID);
}

eng::Co ChallengeChestScreen::IOnAddGoldAnim(int _addGoldNum, int _id) {
  GameObject* chest = Chest(_id);
  Vec3 from = ui::CenterOf(chest);
  const GameObject* coin = MainScreen::instance ? MainScreen::instance->m_FlyGold_Tmpl.get() : nullptr;
  gold_flight::Launch(coin, gameObject(), from, gold_flight::CoinCount(_addGoldNum));
  WalletBar::StoreGold(std::to_string(_addGoldNum), "KeyGift");
  pendingGold_ += _addGoldNum;
  co_await eng::Wait(gold_flight::kFlightSeconds);
  pendingGold_ -= _addGoldNum;
  if (WalletBar::instance) WalletBar::instance->RefreshGoldText();
}

void ChallengeChestScreen::HoldVideoClaim() { videoClaim_ = StartCoroutine(IHoldVideoClaim()); }

void ChallengeChestScreen::EndVideoClaim() {
  videoClaim_.Stop();
  videoClaimPending_ = false;
}

eng::Co ChallengeChestScreen::IHoldVideoClaim() {
  videoClaimPending_ = true;
  co_await eng::Wait(kVideoClaimHold);
  videoClaimPending_ = false;
}

void ChallengeChestScreen::OnClick_Retrun_Btn() {
  // Leaving before a chest's video has paid would open that chest on a screen already closed.
  if (videoClaimPending_) return;
  CloseSelf();
  if (auto* r = UIManager::Open<ResultScreen>(ScreenId::UI_Result, ScreenId::UI_None)) r->Init(0);
}
