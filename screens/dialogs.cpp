/*
 * Drives short-lived screens whose state is a timer, a coroutine or a drawn item, and passes
 * results on to UserData, the running ZK_Game or the next screen. Buttons get their handlers in
 * Start; each opening then resets the state, and delayed coroutines bring in buttons. ZK_Gain
 * needs Init with a weapon id after it is opened, while ZK_Relive and ZK_TryOut set themselves up
 * in OnOpenedWith. The album reads its unlock flags from UserData, where UnlockNextAlbumQuarter
 * writes them.
 */
#include "screens/dialogs.h"

#include "config/static_data.h"
#include "config/zk_config.h"
#include "game/zk_game.h"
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
using UIID = ZK_Config::UIID;

// -------------------------------------------------------------------------------------------- loading

void ZK_Loading::OpenPanel() {
  // Reset before the base class opens the panel, so a reopened screen starts from an empty bar,
  // not the full one of the last run.
  Init();
  UIParent::OpenPanel();
}

void ZK_Loading::Init() {
  isStart = false;
  if (infoSum > 0 && m_LoadingInfo_Text)
    m_LoadingInfo_Text->text = ZK_Config::GetTxt("txt_loading_info_" + std::to_string(eng::Random::Range(0, infoSum)));
  curValue = 0;
  ui::SetBar(m_Loading_Slider.get(), maxValue, curValue);
  isStart = true;
}

void ZK_Loading::Update() {
  if (!isStart) return;
  // With detectionNetwork at 1 the bar stands still while offline and goes on from the same
  // curValue afterwards.
  if (StaticData::detectionNetwork == 1 && !eng::Network::IsReachable()) return;
  // Tested before the next step is added, so the frame that fills the bar still draws it. With the
  // defaults, 10 at 5 per second, this takes about 2 seconds.
  if (curValue >= maxValue) {
    // Cleared first, so a further Update cannot open the main screen a second time.
    isStart = false;
    CloseSelf();
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    return;
  }
  curValue += eng::Time::deltaTime() * loadingSpeed;
  ui::SetBar(m_Loading_Slider.get(), maxValue, curValue);
}

// ------------------------------------------------------------------------------------------- network

void ZK_Network::Start() {
  ui::OnClick(m_Refresh_Btn_Obj, [this] { OnClick_Refresh_Btn(); });
}

void ZK_Network::OpenPanel() {
  // Hidden on each opening; IShowRefresh brings it back after 1.5 s, so a short drop in the
  // connection never shows it.
  ui::Show(m_Refresh_Btn_Obj, false);
  StartCoroutine(IShowRefresh());
  UIParent::OpenPanel();
}

eng::Co ZK_Network::IShowRefresh() {
  co_await eng::Wait(1.5);
  ui::Show(m_Refresh_Btn_Obj, true);
}

void ZK_Network::Update() {
  // Polled every frame, so the notice goes by itself when the connection returns, without a tap.
  if (eng::Network::IsReachable()) {
    CloseSelf();
    return;
  }
  // Repeated each frame, because a sibling added later would otherwise come after this one.
  gameObject()->SetAsLastSibling();
}

void ZK_Network::OnClick_Refresh_Btn() {
  if (eng::Network::IsReachable()) CloseSelf();
}

// ---------------------------------------------------------------------------------------------- gain

void ZK_Gain::Start() {
  ui::OnClick(m_Return_Btn, [this] { OnClick_Return_Btn(); });
}

void ZK_Gain::OpenPanel() { UIParent::OpenPanel(); }

bool ZK_Gain::OnBack() {
  // Until IShow has revealed the return button, 1.5 s in, the back key does not close the panel
  // and the method reports false.
  if (!ui::IsShown(m_Return_Btn)) return false;
  OnClick_Return_Btn();
  return true;
}

void ZK_Gain::Init(int _itemID) {
  UserData::SetRecentWeapon(_itemID);
  const WeaponData* w = ZK_Config::GetWeaponData(_itemID);
  // An id without a config record leaves the old picture and name in place; the reveal below still
  // runs.
  if (w) {
    ui::SetSprite(m_Weapon_Img_Obj.get(), ZK_Config::LoadSprite(w->sprite));
    ui::SetText(m_WeaponName_Text_Obj, w->name);
  }
  // A reveal still waiting from an earlier Init would otherwise show the return button too early.
  StopAllCoroutines();
  StartCoroutine(IShow());
}

eng::Co ZK_Gain::IShow() {
  ui::Show(m_Award_Obj, false);
  ui::Show(m_Return_Btn, false);
  co_await eng::Wait(0.5);
  ui::Show(m_Award_Obj, true);
  co_await eng::Wait(1.0);
  ui::Show(m_Return_Btn, true);
}

void ZK_Gain::OnClick_Return_Btn() { CloseSelf(); }

// -------------------------------------------------------------------------------------------- prompt

void ZK_Prompt::OpenPanel() {
  // The full display time is set here; InitText changes the text and isStart but leaves time_
  // alone.
  time_ = closeTime;
  isStart = true;
  UIParent::OpenPanel();
}

void ZK_Prompt::Init(const std::string& prompt) { InitText(ZK_Config::GetTxt(prompt)); }

void ZK_Prompt::InitText(const std::string& text) {
  if (m_Prompt_Text) m_Prompt_Text->text = text;
  isStart = true;
}

void ZK_Prompt::Update() {
  if (!isStart) return;
  if (time_ <= 0) {
    isStart = false;
    CloseSelf();
  } else {
    time_ -= eng::Time::deltaTime();
  }
}

void ZK_Prompt::OnClick_Close() { CloseSelf(); }

bool ZK_Prompt::OnBack() {
  // Stops the countdown, so Update does not close the toast again.
  isStart = false;
  CloseSelf();
  return true;
}

void ZK_Prompt::Show(UIID from, const std::string& key, const std::string& fallback) {
  // The text is resolved here and handed over ready-made, since Init would take it for a key and
  // look it up again.
  if (auto* p = UIManager::Open<ZK_Prompt>(UIID::UI_Prompt, from)) p->InitText(ui::Txt(key, fallback));
}

// ---------------------------------------------------------------------------------------------- rate

void ZK_Rate::Start() {
  ui::OnClick(m_Retrun_Btn_Obj, [this] { OnClick_Retrun_Btn(); });
  ui::OnClick(m_Evaluate_Btn_Obj, [this] { OnClick_Evaluate_Btn(); });
}

bool ZK_Rate::OnBack() {
  OnClick_Retrun_Btn();
  return true;
}

void ZK_Rate::OnClick_Retrun_Btn() { CloseSelf(); }

void ZK_Rate::OnClick_Evaluate_Btn() {
  // The request is only shown to a player who has not rated yet, so the store page opens at once.
  if (!StaticData::rateUrl.empty()) eng::Url::Open(StaticData::rateUrl);
  if (auto* stats = StatisticData::instance) stats->OnStatistic_OnClick("GoRate");
  CloseSelf();
  // The tap itself counts as rating: the flag is set even without a store address, and no result
  // comes back from the store.
  UserData::SetIsRate(1);
}

// ------------------------------------------------------------------------------------ challenge over

void ZK_Relive::Start() {
  ui::OnClick(m_NoThanks_Btn_Obj, [this] { OnClick_NoThanks_Btn(); });
  // Skip and No Thanks both decline. Init shows Skip at once when there is no offer, while No
  // Thanks follows an offer after 1.5 s.
  ui::OnClick(m_Skip_Btn_Obj, [this] { OnClick_NoThanks_Btn(); });
  ui::OnClick(m_Relive_Btn_Obj, [this] { OnClick_Relive_Btn(); });
}

void ZK_Relive::OpenPanel() { UIParent::OpenPanel(); }

// The code passed in is ignored; the run is identified by the recent map and level, which are kept
// for the relive statistic.
void ZK_Relive::OnOpenedWith(int) {
  int map = UserData::GetRecentMap();
  const MapData* data = ZK_Config::GetMapData(map);
  Init(data ? ZK_Config::LoadSprite(data->sprite) : nullptr, UserData::GetRecentLevel(), map);
}

void ZK_Relive::Init(std::shared_ptr<eng::Sprite> mapSprite, int _curID, int _mapID) {
  mapID = _mapID;
  curID = _curID;
  ui::Show(m_MapProgress_List, false);
  ui::Show(m_Relive_Btn_Obj, false);
  ui::Show(m_NoThanks_Btn_Obj, false);
  // A delayed No Thanks from an earlier opening could otherwise appear beside Skip.
  StopAllCoroutines();
  // More time is offered only when a video can pay for it; otherwise the run simply moves on.
  bool offer = GameAdvert::IsRewardReady();
  ui::Show(m_Info_Text_Obj, offer);
  ui::Show(m_Relive_Btn_Obj, offer);
  ui::Show(m_Skip_Btn_Obj, !offer);
  if (offer) StartCoroutine(IShowNoThanks());
}

eng::Co ZK_Relive::IShowNoThanks() {
  co_await eng::Wait(1.5);
  ui::Show(m_NoThanks_Btn_Obj, true);
}

void ZK_Relive::OnClick_NoThanks_Btn() {
  CloseSelf();
  UIManager::OpenUI(UIID::UI_OpenGift_2, UIID::UI_None);
}

void ZK_Relive::OnClick_Relive_Btn() {
  // On false the dialog stays open under the toast, so the player can still decline. Closing and
  // reliving happen only in the callback.
  if (!GameAdvert::ShowRequestRewardBasedVideo("Relive", [this] { OnRelive(); }))
    ZK_Prompt::Show(UIID::UI_Relive, kVideoUnavailableKey, kVideoUnavailableText);
}

void ZK_Relive::OnRelive() {
  // Closed first: an achievement reached by the relive then opens over the play field, and its
  // closing returns there rather than to this closed dialog (where the weapon would take no input).
  CloseSelf();
  ZK_Config::SubMitAchive("challengeRelive", 1);
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ChallengeGame_Relive(mapID, curID);
  if (ZK_Game* g = ZK_Game::instance) g->OnRelive(static_cast<float>(StaticData::reliveAddChallengeTime));
}

// ------------------------------------------------------------------------------------------- try-out

void ZK_TryOut::Start() {
  ui::OnClick(m_FreeGet_Btn, [this] { OnClick_FreeGet_Btn(); });
  ui::OnClick(m_Return_Btn, [this] { OnClick_Return_Btn(); });
}

void ZK_TryOut::OpenPanel() { UIParent::OpenPanel(); }

bool ZK_TryOut::OnBack() {
  // The return button appears 2.5 s after the reveal starts; until then the back key is refused.
  if (!ui::IsShown(m_Return_Btn)) return false;
  OnClick_Return_Btn();
  return true;
}

int ZK_TryOut::DrawWeapon() {
  // Each weapon is stored with the running total of the weights so far. Weights 30, 50 and 20
  // become 30, 80 and 100, so each weapon owns a span as wide as its weight.
  std::vector<std::pair<int, int>> dic;
  int total = 0;
  int award = UserData::GetAwardWeaponID();
  for (const WeaponData& w : ZK_Config::weaponConfig.weapons) {
    if (!w.IsTryOut() || w.id == award) continue;
    total += w.odd;
    dic.emplace_back(w.id, total);
  }
  // Also true when weapons qualify but all their weights are 0, which leaves nothing to draw from.
  if (total <= 0) return -1;
  return ZK_Config::GetDicKey(eng::Random::Range(1, total), dic);
}

void ZK_TryOut::Init() {
  itemID = DrawWeapon();
  // Comes before the early return, so an offer that closes at once has no old reveal still
  // running.
  StopAllCoroutines();
  const WeaponData* w = ZK_Config::GetWeaponData(itemID);
  if (itemID < 0 || !w) {
    // Nothing to lend: the offer does not stand in the way of the level.
    CloseSelf();
    return;
  }
  ui::SetSprite(m_Weapon_Img_Obj.get(), ZK_Config::LoadSprite(w->sprite));
  StartCoroutine(IShow());
}

eng::Co ZK_TryOut::IShow() {
  ui::Show(m_Award_Obj, false);
  ui::Show(m_Return_Btn, false);
  ui::Show(m_FreeGet_Btn, false);
  co_await eng::Wait(0.5);
  ui::Show(m_Award_Obj, true);
  ui::Show(m_FreeGet_Btn, true);
  co_await eng::Wait(2.0);
  ui::Show(m_Return_Btn, true);
}

void ZK_TryOut::OnClick_FreeGet_Btn() {
  // Recorded before the game is told to switch to it; without a running ZK_Game the record alone
  // is made.
  UserData::AddWeapon(itemID, 1);
  CloseSelf();
  if (ZK_Game* g = ZK_Game::instance) g->OnChangeWeapon(itemID);
}

void ZK_TryOut::OnClick_Return_Btn() { CloseSelf(); }

// ------------------------------------------------------------------------------------------ handbook

void ZK_Handbook_Item::Init(const MapData& data, std::shared_ptr<eng::Sprite> bgSprite,
                            std::shared_ptr<eng::Sprite> unlockSprite) {
  // Both mask kinds start hidden and the map type turns on its own, so a map of any other type
  // shows none.
  ui::Show(m_Mask_List_Obj, false);
  ui::Show(m_Mask_Img_Obj, false);
  GameObject* plate = m_Plate_Obj ? m_Plate_Obj.get() : gameObject();
  ui::SetSprite(plate, bgSprite);
  // Pictures are loaded only when the card gets a different map; reopening the album refreshes
  // just the plate and the masks.
  bool first = !hasMap || mapData.id != data.id;
  std::shared_ptr<eng::Sprite> picture;
  if (first) {
    mapData = data;
    hasMap = true;
    picture = ZK_Config::LoadSprite(data.sprite);
    ui::SetSprite(m_Map_Img.get(), picture);
  }
  // Must follow the normal plate, which it replaces. Part 0 decides for album pictures too, where
  // UnlockNextAlbumQuarter opens quarter 0 first.
  if (!UserData::IsUnlockedMap(data.id, 0)) ui::SetSprite(plate, unlockSprite);
  if (data.mapType == 1) {
    ui::Show(m_Mask_List_Obj, true);
    for (int q = 0; q < 4; ++q) {
      GameObject* mask = ui::Child(m_Mask_List_Obj, q);
      ui::Show(mask, !UserData::IsUnlockedMap(data.id, q));
      if (first) ui::SetSprite(ui::Child(mask, kQuarterPicture), picture);
    }
  } else if (data.mapType == 0) {
    ui::Show(m_Mask_Img_Obj, !UserData::IsUnlockedMap(data.id, 0));
    if (first) ui::SetSprite(m_Mask_Img_Obj.get(), picture);
  }
}

void ZK_Handbook::Start() {
  ui::OnClick(m_Return_Btn_Obj, [this] { OnClick_Return_Btn(); });
}

void ZK_Handbook::OpenPanel() {
  // Filled again on each opening, so parts unlocked since the last visit show up.
  Init();
  UIParent::OpenPanel();
}

bool ZK_Handbook::OnBack() {
  OnClick_Return_Btn();
  return true;
}

void ZK_Handbook::Init() {
  if (!m_Map_List || m_Map_List->childCount() == 0) return;
  const auto& maps = ZK_Config::mapConfig.maps;
  for (int i = 0; i < static_cast<int>(maps.size()); ++i) {
    // Existing cards are reused and only the shortfall is copied: five maps with one card make
    // four copies the first time and none later.
    GameObject* item = i < m_Map_List->childCount()
                           ? m_Map_List->GetChild(i)
                           : GameObject::Instantiate(m_Map_List->GetChild(0), m_Map_List.get());
    item->SetActive(true);
    auto* h = item->GetComponent<ZK_Handbook_Item>();
    if (!h) continue;
    int bg = maps[i].bgType;
    // A background type outside the sprite list gives a null plate instead of reading past its
    // end.
    std::shared_ptr<eng::Sprite> plate =
        bg >= 0 && bg < static_cast<int>(m_ItemBG_Sprites.size()) ? m_ItemBG_Sprites[bg] : nullptr;
    h->Init(maps[i], plate, m_ItemUnlock_Sprite);
  }
}

void ZK_Handbook::OnClick_Return_Btn() { CloseSelf(); }

int ZK_Handbook::UnlockNextAlbumQuarter() {
  for (const MapData& m : ZK_Config::mapConfig.maps) {
    if (m.mapType != 1) continue;
    for (int q = 0; q < 4; ++q)
      if (!UserData::IsUnlockedMap(m.id, q)) {
        // One quarter per call. With quarters 0 and 1 open, this unlocks 2 and returns; once 3 is
        // open too, the search moves on to the next album picture.
        UserData::SetUnlockedMap(m.id, 1, q);
        return m.id;
      }
  }
  return -1;
}
