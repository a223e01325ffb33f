/*
 * Drives the loading screen, a set of pop-up dialogs and the map handbook. Start wires the
 * buttons, while OpenPanel, OnOpenedWith or Init puts a screen into its first state, and short
 * coroutines or per-frame countdowns then reveal buttons or close it. GainDialog and TryOutDialog
 * do not call Init from OpenPanel, so their opener has to. What the player owns, has unlocked or
 * has rated goes through UserData, and the relive and try-out dialogs hand their result to
 * PlayField::instance after closing themselves.
 */
#include "screens/dialogs.h"
#include "config/achievements.h"
#include "config/config_records.h"
#include "config/config_tables.h"
#include "config/game_assets.h"
#include "config/screen_id.h"
#include "config/texts.h"

#include "config/static_data.h"

#include <algorithm>

#include "game/play_field.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/device/network.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "progress/user_data.h"
#include "screens/video_badge.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
using services::GameAdvert;
// -------------------------------------------------------------------------------------------- loading

void LoadingScreen::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

void LoadingScreen::Init() {
  isStart = false;
  // The upper bound is exclusive, so with infoSum 5 the text keys end in 0 to 4.
  if (infoSum > 0 && m_LoadingInfo_Text)
    m_LoadingInfo_Text->text = Texts::GetTxt("txt_loading_info_" + std::to_string(eng::Random::Range(0, infoSum)));
  // shownBefore counts seconds at the same rate Update uses, so time already spent waiting is
  // credited to the bar. For example, 1.5 s at a loadingSpeed of 40 starts it at 60, and the cap
  // keeps a long wait from overfilling it.
  curValue = std::min(maxValue, shownBefore * loadingSpeed);
  // The credit is used up here, so reopening the screen starts from zero unless shownBefore is set
  // again.
  shownBefore = 0;
  ui::SetBar(m_Loading_Slider.get(), maxValue, curValue);
  isStart = true;
}

void LoadingScreen::Update() {
  if (!isStart) return;
  // With the network check on, being offline freezes the bar and also holds back the move to the
  // main screen, even when the bar is already full.
  if (StaticData::detectionNetwork == 1 && !eng::Network::IsReachable()) return;
  // Tested before the bar advances, so the full bar is set in one update and the screen closes in
  // the next. Clearing isStart keeps the main screen from being opened twice.
  if (curValue >= maxValue) {
    isStart = false;
    CloseSelf();
    UIManager::OpenUI(ScreenId::UI_Main, ScreenId::UI_None);
    return;
  }
  curValue += eng::Time::deltaTime() * loadingSpeed;
  ui::SetBar(m_Loading_Slider.get(), maxValue, curValue);
}

// ------------------------------------------------------------------------------------------- network

void NetworkDialog::Start() {
  ui::OnClick(m_Refresh_Btn_Obj, [this] { OnClick_Refresh_Btn(); });
}

void NetworkDialog::OpenPanel() {
  ui::Show(m_Refresh_Btn_Obj, false);
  StartCoroutine(IShowRefresh());
  UIParent::OpenPanel();
}

eng::Co NetworkDialog::IShowRefresh() {
  co_await eng::Wait(1.5);
  ui::Show(m_Refresh_Btn_Obj, true);
}

// The dialog closes by itself as soon as the network is back; the refresh button makes the same
// test on a tap.
void NetworkDialog::Update() {
  if (eng::Network::IsReachable()) {
    CloseSelf();
    return;
  }
  // Repeated every frame while offline, so a sibling added later does not stay after this dialog
  // in the order.
  gameObject()->SetAsLastSibling();
}

void NetworkDialog::OnClick_Refresh_Btn() {
  if (eng::Network::IsReachable()) CloseSelf();
}

// ---------------------------------------------------------------------------------------------- gain

void GainDialog::Start() {
  ui::OnClick(m_Return_Btn, [this] { OnClick_Return_Btn(); });
}

void GainDialog::OpenPanel() { UIParent::OpenPanel(); }

// Back is refused until IShow has revealed the return button, 1.5 s after Init, so the award
// cannot be dismissed unseen.
bool GainDialog::OnBack() {
  if (!ui::IsShown(m_Return_Btn)) return false;
  OnClick_Return_Btn();
  return true;
}

void GainDialog::Init(int _itemID) {
  UserData::SetRecentWeapon(_itemID);
  const WeaponData* w = ConfigTables::GetWeaponData(_itemID);
  if (w) {
    ui::SetSprite(m_Weapon_Img_Obj.get(), GameAssets::LoadSprite(w->sprite));
    ui::SetText(m_WeaponName_Text_Obj, w->name);
  }
  // A sequence left from an earlier Init would otherwise reveal the return button too early for
  // the new weapon.
  StopAllCoroutines();
  StartCoroutine(IShow());
}

eng::Co GainDialog::IShow() {
  ui::Show(m_Award_Obj, false);
  ui::Show(m_Return_Btn, false);
  co_await eng::Wait(0.5);
  ui::Show(m_Award_Obj, true);
  co_await eng::Wait(1.0);
  ui::Show(m_Return_Btn, true);
}

void GainDialog::OnClick_Return_Btn() { CloseSelf(); }

// -------------------------------------------------------------------------------------------- prompt

void PromptDialog::OpenPanel() {
  // Each opening gets the full time; InitText changes the text but does not restart the countdown.
  time_ = closeTime;
  isStart = true;
  UIParent::OpenPanel();
}

void PromptDialog::Init(const std::string& prompt) { InitText(Texts::GetTxt(prompt)); }

void PromptDialog::InitText(const std::string& text) {
  if (m_Prompt_Text) m_Prompt_Text->text = text;
  isStart = true;
}

void PromptDialog::Update() {
  if (!isStart) return;
  // The test comes before the subtraction, so the prompt closes in the update after time runs out.
  // From 1.0 with frames of 0.4 s, time_ goes 0.6, 0.2, -0.2 and the fourth update closes it.
  if (time_ <= 0) {
    isStart = false;
    CloseSelf();
  } else {
    time_ -= eng::Time::deltaTime();
  }
}

void PromptDialog::OnClick_Close() { CloseSelf(); }

bool PromptDialog::OnBack() {
  isStart = false;
  CloseSelf();
  return true;
}

void PromptDialog::Show(ScreenId from, const std::string& key, const std::string& fallback) {
  if (auto* p = UIManager::Open<PromptDialog>(ScreenId::UI_Prompt, from)) p->InitText(ui::Txt(key, fallback));
}

// ---------------------------------------------------------------------------------------------- rate

void RateDialog::Start() {
  ui::OnClick(m_Retrun_Btn_Obj, [this] { OnClick_Retrun_Btn(); });
  ui::OnClick(m_Evaluate_Btn_Obj, [this] { OnClick_Evaluate_Btn(); });
}

bool RateDialog::OnBack() {
  OnClick_Retrun_Btn();
  return true;
}

void RateDialog::OnClick_Retrun_Btn() { CloseSelf(); }

void RateDialog::OnClick_Evaluate_Btn() {
  // The request is only shown to a player who has not rated yet, so the store page opens at once.
  if (!StaticData::rateUrl.empty()) eng::Url::Open(StaticData::rateUrl);
  if (auto* stats = StatisticData::instance) stats->OnStatistic_OnClick("GoRate");
  CloseSelf();
  UserData::SetIsRate(1);
}

// ------------------------------------------------------------------------------------ challenge over

void ReliveDialog::Start() {
  ui::OnClick(m_NoThanks_Btn_Obj, [this] { OnClick_NoThanks_Btn(); });
  ui::OnClick(m_Skip_Btn_Obj, [this] { OnClick_NoThanks_Btn(); });
  ui::OnClick(m_Relive_Btn_Obj, [this] { OnClick_Relive_Btn(); });
}

void ReliveDialog::OpenPanel() { UIParent::OpenPanel(); }

// The argument is ignored: map and level come from the stored progress, and an unknown map passes
// a null picture.
void ReliveDialog::OnOpenedWith(int) {
  int map = UserData::GetRecentMap();
  const MapData* data = ConfigTables::GetMapData(map);
  Init(data ? GameAssets::LoadSprite(data->sprite) : nullptr, UserData::GetRecentLevel(), map);
}

void ReliveDialog::Init(std::shared_ptr<eng::Sprite> mapSprite, int _curID, int _mapID) {
  mapID = _mapID;
  curID = _curID;
  ui::Show(m_MapProgress_List, false);
  ui::Show(m_Relive_Btn_Obj, false);
  ui::Show(m_NoThanks_Btn_Obj, false);
  // A delay still running from an earlier Init would show the no-thanks button even when nothing
  // is offered this time.
  StopAllCoroutines();
  // More time is offered only when a video can pay for it; otherwise the run simply moves on.
  bool offer = GameAdvert::IsRewardReady();
  ui::Show(m_Info_Text_Obj, offer);
  ui::Show(m_Relive_Btn_Obj, offer);
  ui::Show(m_Skip_Btn_Obj, !offer);
  // With an offer, declining becomes possible only after 1.5 s. Without one, the skip button shows
  // at once and leads to the same handler.
  if (offer) StartCoroutine(IShowNoThanks());
}

eng::Co ReliveDialog::IShowNoThanks() {
  co_await eng::Wait(1.5);
  ui::Show(m_NoThanks_Btn_Obj, true);
}

// Declining or skipping still leads to the challenge chests; only the extra time is given up.
void ReliveDialog::OnClick_NoThanks_Btn() {
  CloseSelf();
  UIManager::OpenUI(ScreenId::UI_OpenGift_2, ScreenId::UI_None);
}

// The dialog stays open when no video starts, so the player can still decline after the prompt.
void ReliveDialog::OnClick_Relive_Btn() {
  if (!GameAdvert::ShowRequestRewardBasedVideo("Relive", [this] { OnRelive(); }))
    PromptDialog::Show(ScreenId::UI_Relive, kVideoUnavailableKey, kVideoUnavailableText);
}

void ReliveDialog::OnRelive() {
  // Closed first: an achievement reached by the relive then opens over the play field, and its
  // closing returns there rather than to this closed dialog (where the weapon would take no input).
  CloseSelf();
  Achievements::AddProgress("challengeRelive", 1);
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ChallengeGame_Relive(mapID, curID);
  if (PlayField* g = PlayField::instance) g->OnRelive(static_cast<float>(StaticData::reliveAddChallengeTime));
}

// ------------------------------------------------------------------------------------------- try-out

void TryOutDialog::Start() {
  ui::OnClick(m_FreeGet_Btn, [this] { OnClick_FreeGet_Btn(); });
  ui::OnClick(m_Return_Btn, [this] { OnClick_Return_Btn(); });
}

void TryOutDialog::OpenPanel() { UIParent::OpenPanel(); }

bool TryOutDialog::OnBack() {
  if (!ui::IsShown(m_Return_Btn)) return false;
  OnClick_Return_Btn();
  return true;
}

// Weighted draw over running totals. Odds of 10, 20 and 30 give totals 10, 30 and 60 and a draw
// from 1 to 59; a draw of 10 picks the second weapon, the first whose total lies above it. A
// weapon with odds 0 adds nothing to the total and is never picked.
int TryOutDialog::DrawWeapon() {
  std::vector<std::pair<int, int>> dic;
  int total = 0;
  int award = UserData::GetAwardWeaponID();
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons) {
    if (!w.IsTryOut() || w.id == award) continue;
    total += w.odd;
    dic.emplace_back(w.id, total);
  }
  if (total <= 0) return -1;
  return ConfigTables::GetDicKey(eng::Random::Range(1, total), dic);
}

void TryOutDialog::Init() {
  itemID = DrawWeapon();
  StopAllCoroutines();
  const WeaponData* w = ConfigTables::GetWeaponData(itemID);
  if (itemID < 0 || !w) {
    // Nothing to lend: the offer does not stand in the way of the level.
    CloseSelf();
    return;
  }
  ui::SetSprite(m_Weapon_Img_Obj.get(), GameAssets::LoadSprite(w->sprite));
  StartCoroutine(IShow());
}

// The free button comes after 0.5 s and the return button 2 s later; OnBack refuses until then, so
// the offer stays up for at least 2.5 s.
eng::Co TryOutDialog::IShow() {
  ui::Show(m_Award_Obj, false);
  ui::Show(m_Return_Btn, false);
  ui::Show(m_FreeGet_Btn, false);
  co_await eng::Wait(0.5);
  ui::Show(m_Award_Obj, true);
  ui::Show(m_FreeGet_Btn, true);
  co_await eng::Wait(2.0);
  ui::Show(m_Return_Btn, true);
}

void TryOutDialog::OnClick_FreeGet_Btn() {
  UserData::AddWeapon(itemID, 1);
  CloseSelf();
  // The weapon is stored first, so it is kept even when there is no play field to switch to it.
  if (PlayField* g = PlayField::instance) g->OnChangeWeapon(itemID);
}

void TryOutDialog::OnClick_Return_Btn() { CloseSelf(); }

// ------------------------------------------------------------------------------------------ handbook

void HandbookCard::Init(const MapData& data, std::shared_ptr<eng::Sprite> bgSprite,
                        std::shared_ptr<eng::Sprite> unlockSprite) {
  ui::Show(m_Mask_List_Obj, false);
  ui::Show(m_Mask_Img_Obj, false);
  GameObject* plate = m_Plate_Obj ? m_Plate_Obj.get() : gameObject();
  ui::SetSprite(plate, bgSprite);
  // The picture is loaded only for a new card or one given a different map. Masks and plate are
  // redone on every Init, since unlocks may have changed since the last visit.
  bool first = !hasMap || mapData.id != data.id;
  std::shared_ptr<eng::Sprite> picture;
  if (first) {
    mapData = data;
    hasMap = true;
    picture = GameAssets::LoadSprite(data.sprite);
    ui::SetSprite(m_Map_Img.get(), picture);
  }
  // Quarter 0 alone decides the plate, even for a map in four quarters. It replaces the normal
  // plate set above, so this must come second.
  if (!UserData::IsUnlockedMap(data.id, 0)) ui::SetSprite(plate, unlockSprite);
  // Type 1 has one mask per quarter and type 0 a single mask over the whole map; other types keep
  // both hidden.
  if (data.mapType == 1) {
    ui::Show(m_Mask_List_Obj, true);
    for (int q = 0; q < 4; ++q) {
      GameObject* mask = ui::Child(m_Mask_List_Obj, q);
      ui::Show(mask, !UserData::IsUnlockedMap(data.id, q));
      // picture is empty unless it was loaded above, so setting it on a later Init would wipe the
      // one already shown.
      if (first) ui::SetSprite(ui::Child(mask, kQuarterPicture), picture);
    }
  } else if (data.mapType == 0) {
    ui::Show(m_Mask_Img_Obj, !UserData::IsUnlockedMap(data.id, 0));
    if (first) ui::SetSprite(m_Mask_Img_Obj.get(), picture);
  }
}

void HandbookScreen::Start() {
  ui::OnClick(m_Return_Btn_Obj, [this] { OnClick_Return_Btn(); });
}

void HandbookScreen::OpenPanel() {
  Init();
  UIParent::OpenPanel();
}

bool HandbookScreen::OnBack() {
  OnClick_Return_Btn();
  return true;
}

void HandbookScreen::Init() {
  if (!m_Map_List || m_Map_List->childCount() == 0) return;
  const auto& maps = ConfigTables::mapConfig.maps;
  for (int i = 0; i < static_cast<int>(maps.size()); ++i) {
    // Existing cards are reused and missing ones cloned from the first. With 3 cards and 5 maps,
    // two are cloned under the list, and the next Init finds all five.
    GameObject* item = i < m_Map_List->childCount()
                           ? m_Map_List->GetChild(i)
                           : GameObject::Instantiate(m_Map_List->GetChild(0), m_Map_List.get());
    item->SetActive(true);
    auto* h = item->GetComponent<HandbookCard>();
    if (!h) continue;
    int bg = maps[i].bgType;
    // A bgType outside the list gives an empty sprite instead of reading past its end.
    std::shared_ptr<eng::Sprite> plate =
        bg >= 0 && bg < static_cast<int>(m_ItemBG_Sprites.size()) ? m_ItemBG_Sprites[bg] : nullptr;
    h->Init(maps[i], plate, m_ItemUnlock_Sprite);
  }
}

void HandbookScreen::OnClick_Return_Btn() { CloseSelf(); }

// Opens the first locked quarter in table order, so one map is completed before the next begins.
// If the first album map has quarters 0 and 1 open, quarter 2 opens and that map's id is returned;
// -1 means no album quarter is left to open.
int HandbookScreen::UnlockNextAlbumQuarter() {
  for (const MapData& m : ConfigTables::mapConfig.maps) {
    if (m.mapType != 1) continue;
    for (int q = 0; q < 4; ++q)
      if (!UserData::IsUnlockedMap(m.id, q)) {
        UserData::SetUnlockedMap(m.id, 1, q);
        return m.id;
      }
  }
  return -1;
}

// shownBefore is static and outlives any one loading screen, so its reset is registered
// separately.
ENG_RESETS("shownBefore", [] { LoadingScreen::shownBefore = 0; });
