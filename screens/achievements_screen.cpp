#include "screens/achievements_screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/decimal_text.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "progress/user_data.h"
#include "screens/dialogs.h"
#include "screens/gold_flight.h"
#include "screens/video_badge.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "services/game_advert.h"
#include "ui/grid_layout.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
using services::GameAdvert;
namespace {

// The "/"-separated entries of a tier list, as written.
std::vector<std::string> SplitEntries(const std::string& list) {
  std::vector<std::string> out;
  if (list.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t slash = list.find('/', start);
    out.push_back(list.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return out;
    start = slash + 1;
  }
}

// Entry `i` of an integer tier list; 0 when the list is broken or shorter.
int TierValue(const std::string& list, int i) {
  auto values = Achievements::SplitTiers(list);
  return values && i >= 0 && i < static_cast<int>(values->size()) ? (*values)[i] : 0;
}

std::shared_ptr<eng::Sprite> SharedArt(const std::vector<std::shared_ptr<eng::Sprite>> MainScreen::*list, int i) {
  MainScreen* m = MainScreen::instance;
  if (!m || i < 0 || i >= static_cast<int>((m->*list).size())) return nullptr;
  return (m->*list)[i];
}

// The tier number: the main screen's digit picture when it has one for this tier, else the number
// written on the badge (tiers count from 1 for the player).
void ShowTierNumber(GameObject* badge, int tier) {
  if (!badge) return;
  eng::Text* digits = ui::FindText(badge);
  if (auto picture = SharedArt(&MainScreen::m_Num_Sprites, tier)) {
    ui::SetSprite(badge, picture);
    if (digits) digits->gameObject()->SetActive(false);
  } else if (digits) {
    digits->gameObject()->SetActive(true);
    digits->text = std::to_string(tier + 1);
  }
}

// "60 / 100" from a bar (what it shows, clamped to its maximum) or, without one, from the numbers.
std::string ProgressText(const eng::Slider* bar, int progress, int target) {
  long shown = progress, max = target;
  if (bar) {
    shown = std::lround(bar->value());
    max = std::lround(bar->maxValue());
  } else {
    shown = std::clamp<long>(progress, 0, std::max(target, 0));
  }
  return std::to_string(shown) + " / " + std::to_string(max);
}

// The screen an element belongs to (coins fly above the list, not inside its clipped view).
GameObject* ScreenOf(GameObject* o) {
  for (GameObject* p = o; p; p = p->parent())
    if (p->GetComponent<UIParent>()) return p;
  return o;
}

const GameObject* CoinTemplate() { return MainScreen::instance ? MainScreen::instance->m_FlyGold_Tmpl.get() : nullptr; }

int ParseAmount(const std::string& text, const std::string& what) {
  auto v = DecimalText::ParseInt(text);
  if (!v || *v < 0) {
    eng::Log::Write("achievement reward: " + what + " amount \"" + text + "\" is not a whole number, nothing paid");
    return 0;
  }
  return *v;
}

}  // namespace

// ---------------------------------------------------------------------------------------- a row

void AchievementItem::Start() {
  ui::OnClick(m_DrawAward_Btn_Obj, [this] { OnClick_DrawAward_Btn(); });
  ui::OnClick(m_FreeDrawAward_Btn_Obj, [this] { OnClick_FreeDrawAward_Btn(); });
}

void AchievementItem::OnDisable() { PayPending(); }

void AchievementItem::PayPending() {
  // Leaving while coins are still in the air must not lose what they carry.
  if (inFlight_.gold > 0) WalletBar::AddGold(std::to_string(inFlight_.gold), SourceName());
  if (inFlight_.keys > 0) WalletBar::AddKey(std::to_string(inFlight_.keys), SourceName());
  inFlight_.gold = inFlight_.keys = 0;
  inFlight_.freeDrawWaiting = false;
  if (inFlight_.claimPending) MarkClaimed();
}

void AchievementItem::MarkClaimed() {
  inFlight_.claimPending = false;
  UserData::SetAchieveIsDraw(achieveData.id, targetID, 1);
}

std::string AchievementItem::Placement() const { return "AchieveAwawd_" + std::to_string(achieveData.id); }
std::string AchievementItem::SourceName() const { return "Achieve_" + std::to_string(achieveData.id); }

void AchievementItem::Init(int _itemID, const AchieveData& data, int num) {
  itemID = _itemID;
  achieveData = data;
  targetID = num;
  awardType = TierValue(data.reward, num);
  std::vector<std::string> amounts = SplitEntries(data.rewardnum);
  awardNum = num >= 0 && num < static_cast<int>(amounts.size()) ? amounts[num] : std::string();

  // An achievement without a badge keeps the picture the row had.
  if (!data.tagSprite.empty()) ui::SetSprite(m_Tag_Img.get(), GameAssets::LoadSprite(data.tagSprite));
  ShowTierNumber(m_TagNum_Img.get(), num);
  if (m_AchieveInfo_Text) m_AchieveInfo_Text->text = Texts::GetTxt(data.info);

  target = TierValue(data.target, num);
  progress = UserData::GetAchieveProgress(data.id);
  ui::SetBar(m_Achieve_Slider.get(), static_cast<float>(target), static_cast<float>(progress));
  if (m_AchieveProgress_Text) m_AchieveProgress_Text->text = ProgressText(m_Achieve_Slider.get(), progress, target);
  IsDrawAwardInit();
}

void AchievementItem::IsDrawAwardInit() {
  ui::Show(m_Tick_Img_Obj, false);
  ui::Show(m_Effect_Obj, false);
  SetButtonLook(0);
  ui::Show(m_Award_Obj, true);

  const bool rewarded = awardType >= 1 && awardType <= 3;
  switch (awardType) {
    case 3: {
      const WeaponData* w = ConfigTables::GetWeaponData(DecimalText::ParseInt(awardNum).value_or(-1));
      ui::SetSprite(m_Weapon_Img.get(), w ? GameAssets::LoadSprite(w->sprite) : nullptr);
      ui::Show(m_Weapon_Img, w != nullptr);
      ui::Show(m_Award_Img, false);
      if (m_AwardNum_Text) m_AwardNum_Text->text.clear();
      break;
    }
    case 1:
    case 2:
      ui::Show(m_Weapon_Img, false);
      ui::Show(m_Award_Img, true);
      ui::SetSprite(m_Award_Img.get(), SharedArt(&MainScreen::m_Award_Sprites, awardType - 1));
      if (m_AwardNum_Text) m_AwardNum_Text->text = awardNum;
      break;
    default: ui::Show(m_Award_Obj, false); break;
  }

  const bool reached = progress >= target;
  const bool drawn = UserData::IsDrawAchieve(achieveData.id, targetID) || inFlight_.claimPending;
  if (!rewarded) {
    // Nothing to claim: no button, and the tick once the tier is reached.
    isDraw = false;
    ui::Show(m_DrawAward_Btn_Obj, false);
    ui::Show(m_FreeDrawAward_Btn_Obj, false);
    ui::Show(m_Tick_Img_Obj, reached);
    return;
  }
  if (!reached || drawn) {
    isDraw = false;
    // A claimed tier shows the tick and no button for good; one not reached yet shows the idle button.
    ui::Show(m_DrawAward_Btn_Obj, !drawn);
    ui::Show(m_Tick_Img_Obj, drawn);
  } else {
    isDraw = true;
    ui::Show(m_Effect_Obj, true);
    ui::Show(m_DrawAward_Btn_Obj, true);
    SetButtonLook(4);
    ui::Show(m_Tick_Img_Obj, false);
  }
  if (isDraw && IsFreeTier()) {
    ui::Show(m_DrawAward_Btn_Obj, false);
    ui::Show(m_FreeDrawAward_Btn_Obj, true);
  } else {
    ui::Show(m_FreeDrawAward_Btn_Obj, false);
  }
}

void AchievementItem::SetButtonLook(int look) {
  // Without the main screen's art the button keeps the picture it has.
  if (auto picture = SharedArt(&MainScreen::m_Btn_Sprites, look)) ui::SetSprite(m_DrawAward_Btn_Obj.get(), picture);
}

void AchievementItem::OnClick_DrawAward_Btn() {
  if (!isDraw) return;
  if (!GameAdvert::ShowRequestRewardBasedVideo(Placement(), [this] { OnDrawAward(); }))
    PromptDialog::Show(ScreenId::UI_Achieve, kVideoUnavailableKey, kVideoUnavailableText);
}

void AchievementItem::OnClick_FreeDrawAward_Btn() {
  // A second tap while the first is still on its way claims nothing more.
  if (!isDraw || inFlight_.freeDrawWaiting) return;
  StartCoroutine(IOnFreeDraw());
}

eng::Co AchievementItem::IOnFreeDraw() {
  inFlight_.freeDrawWaiting = true;
  co_await eng::Wait(0.5);
  inFlight_.freeDrawWaiting = false;
  if (!isDraw) co_return;
  if (!GameAdvert::IsRewardReady() || !GameAdvert::ShowRequestRewardBasedVideo(Placement(), [this] { OnDrawAward(); }))
    OnDrawAward();
}

void AchievementItem::OnDrawAward() {
  // Each tier pays once, however many rewards arrive for it.
  if (UserData::IsDrawAchieve(achieveData.id, targetID) || inFlight_.claimPending) return;
  const bool onScreen = gameObject()->activeInHierarchy();
  // Gold and keys that fly to the wallet are stored with the tier's claim when they land (or when
  // the screen closes first): a game killed during the flight keeps the tier to claim again rather
  // than a claim that was never paid.
  const bool flies = onScreen && (awardType == 1 || awardType == 2);
  if (flies)
    inFlight_.claimPending = true;
  else
    UserData::SetAchieveIsDraw(achieveData.id, targetID, 1);
  IsDrawAwardInit();
  switch (awardType) {
    case 1: {
      int gold = ParseAmount(awardNum, "gold");
      if (gold <= 0) break;
      if (onScreen)
        StartCoroutine(IOnAddGoldAnim(gold));
      else
        WalletBar::AddGold(std::to_string(gold), SourceName());
      break;
    }
    case 2: {
      int keys = ParseAmount(awardNum, "key");
      if (keys <= 0) break;
      if (onScreen)
        StartCoroutine(IOnAddKeyAnim(keys));
      else
        WalletBar::AddKey(std::to_string(keys), SourceName());
      break;
    }
    case 3: {
      int weapon = DecimalText::ParseInt(awardNum).value_or(-1);
      if (!ConfigTables::GetWeaponData(weapon)) {
        eng::Log::Write("achievement reward: no weapon " + awardNum + ", nothing given");
        break;
      }
      UserData::AddWeapon(weapon, 1);
      if (auto* gain = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_None)) gain->Init(weapon);
      break;
    }
    default: break;
  }
}

eng::Co AchievementItem::IOnAddGoldAnim(int amount) {
  gold_flight::Launch(CoinTemplate(), ScreenOf(gameObject()), ui::CenterOf(gameObject()),
                      gold_flight::CoinCount(amount));
  inFlight_.gold += amount;
  co_await eng::Wait(gold_flight::kFlightSeconds);
  inFlight_.gold -= amount;
  WalletBar::AddGold(std::to_string(amount), SourceName());
  MarkClaimed();
}

eng::Co AchievementItem::IOnAddKeyAnim(int keys) {
  // One coin per key, flying the same way as gold does.
  gold_flight::Launch(CoinTemplate(), ScreenOf(gameObject()), ui::CenterOf(gameObject()), keys);
  inFlight_.keys += keys;
  co_await eng::Wait(gold_flight::kFlightSeconds);
  inFlight_.keys -= keys;
  WalletBar::AddKey(std::to_string(keys), SourceName());
  MarkClaimed();
}

// ------------------------------------------------------------------------------------ the screen

void AchievementsScreen::Awake() { instance = this; }
void AchievementsScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AchievementsScreen::Start() {
  ui::OnClick(m_Return_Btn_Obj, [this] { OnClick_Return_Btn(); });
}

void AchievementsScreen::OpenPanel() {
  Init();
  UIParent::OpenPanel();
  ScrollToFirstClaimable();
}

bool AchievementsScreen::OnBack() {
  OnClick_Return_Btn();
  return true;
}

int AchievementsScreen::RowCount() {
  int n = 0;
  for (const AchieveData& a : ConfigTables::achieveConfig.achieves) n += static_cast<int>(SplitEntries(a.target).size());
  return n;
}

void AchievementsScreen::Init() {
  GameObject* list = m_Achieve_List.get();
  if (!list || list->childCount() == 0) return;
  int index = 0;
  for (const AchieveData& a : ConfigTables::achieveConfig.achieves) {
    const int tiers = static_cast<int>(SplitEntries(a.target).size());
    for (int num = 0; num < tiers; ++num, ++index) {
      GameObject* row =
          index < list->childCount() ? list->GetChild(index) : GameObject::Instantiate(list->GetChild(0), list);
      row->SetName("Item_" + std::to_string(index));
      row->SetActive(true);
      if (auto* item = row->GetComponent<AchievementItem>()) item->Init(index, a, num);
    }
  }
}

AchievementItem* AchievementsScreen::Row(int index) const {
  GameObject* row = ui::Child(m_Achieve_List, index);
  return row ? row->GetComponent<AchievementItem>() : nullptr;
}

void AchievementsScreen::ScrollToFirstClaimable() {
  eng::ScrollRect* scroll = m_Achieve_Scroll.get();
  GameObject* list = m_Achieve_List.get();
  if (!scroll || !list || !scroll->content) return;
  scroll->StopMovement();
  if (auto* grid = list->GetComponent<GridLayout>()) grid->Arrange();
  const eng::RectTransform* view =
      scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<eng::RectTransform>();
  if (!view) return;
  const float viewHeight = view->size().y;
  const float travel = scroll->content->size().y - viewHeight;
  float offset = 0;
  for (int i = 0; i < list->childCount(); ++i) {
    GameObject* row = list->GetChild(i);
    auto* item = row->GetComponent<AchievementItem>();
    auto* rt = row->GetComponent<eng::RectTransform>();
    if (!row->activeSelf() || !item || !item->isDraw || !rt) continue;
    // A row already in view from the top keeps the list at the top; one further down comes to the
    // top of the view with a little of the row above it showing.
    const float top = -rt->anchoredPosition().y;
    if (top + rt->size().y > viewHeight) offset = top - 60.f;
    break;
  }
  if (travel <= 0) return;
  scroll->SetVerticalNormalizedPosition(1.f - std::clamp(offset, 0.f, travel) / travel);
}

void AchievementsScreen::OnClick_Return_Btn() {
  GameAdvert::IsShowInterstitial(StaticData::AD_CloseAchieveVar);
  CloseSelf();
  // The wallet bar goes back to the look of the screen below.
  if (WalletBar* g = WalletBar::instance; g && g->gameObject()->activeInHierarchy()) g->Init();
}

// ------------------------------------------------------------------------------------- the toast

void AchievementPrompt::Awake() {
  instance = this;
  if (m_AchievePrompt_Item_Obj) {
    restPos_ = m_AchievePrompt_Item_Obj->transform().localPosition();
    hasRest_ = true;
  }
}

void AchievementPrompt::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AchievementPrompt::Start() {
  ui::OnClick(m_AchievePrompt_Item_Obj, [this] { OnClick_OpenAchieve_Btn(); });
  ui::OnClick(m_Close_Btn_Obj, [this] { OnClick_Close_Btn(); });
}

void AchievementPrompt::OpenPanel() {
  // Runs on its own too, so a toast opened without its data still goes away.
  time_ = 0;
  isStart = true;
  SlideIn();
  UIParent::OpenPanel();
}

void AchievementPrompt::SlideIn() {
  GameObject* body = m_AchievePrompt_Item_Obj.get();
  if (!body || !hasRest_) return;
  eng::Tweens::Kill(&body->transform());
  body->transform().SetLocalPosition({restPos_.x, restPos_.y + 420.f, restPos_.z});
  eng::Tweens::DOLocalMoveY(body->transform(), restPos_.y, 0.35f).SetEase(eng::Ease::OutBack);
}

void AchievementPrompt::Init(const AchieveData& data, int tagetID, int progress, int target) {
  isStart = false;
  time_ = 0;
  if (!data.tagSprite.empty()) ui::SetSprite(m_Tag_Img.get(), GameAssets::LoadSprite(data.tagSprite));
  ShowTierNumber(m_TagNum_Img.get(), tagetID);
  if (m_Achieve_Info_Text) m_Achieve_Info_Text->text = Texts::GetTxt(data.info);
  // A tier passed by more than was needed reads full, not "1102 / 1000".
  ui::SetBar(m_Achieve_Slider.get(), static_cast<float>(target), static_cast<float>(progress));
  if (m_AchieveProgress_Text) m_AchieveProgress_Text->text = ProgressText(nullptr, progress, target);
  ui::Show(m_Tick_Img_Obj, true);
  ui::Show(m_AchievePrompt_Item_Obj, true);
  gameObject()->SetAsLastSibling();
  isStart = true;
}

void AchievementPrompt::Update() {
  if (!isStart) return;
  time_ += eng::Time::deltaTime();
  if (time_ >= showTime) {
    isStart = false;
    Leave();
  }
}

ScreenId AchievementPrompt::ScreenBelow() const {
  // The player may have moved on while the toast showed (the chests it lay over closed and the
  // result screen opened): what is current now stays current.
  ScreenId cur = UIManager::CurUIID();
  if (cur != ScreenId::UI_AchievePrompt) return cur;
  GameObject* below = fromuiid == ScreenId::UI_None ? nullptr : UIManager::GetUi(fromuiid);
  return below && below->activeInHierarchy() ? fromuiid : ScreenId::UI_Main;
}

void AchievementPrompt::Leave() {
  fromuiid = ScreenBelow();
  CloseSelf();
}

void AchievementPrompt::OnClick_OpenAchieve_Btn() {
  isStart = false;
  // The achievements screen goes back to the screen the toast lay over.
  ScreenId under = ScreenBelow();
  if (under == ScreenId::UI_Achieve)  // already open below: it opens again over what it had
    if (auto* a = UIManager::GetScreen<AchievementsScreen>(ScreenId::UI_Achieve)) under = a->fromuiid;
  fromuiid = under;
  CloseSelf();
  UIManager::OpenUI(ScreenId::UI_Achieve, under);
}

void AchievementPrompt::OnClick_Close_Btn() {
  isStart = false;
  Leave();
}

void AchievementPrompt::InstallAnnouncer() {
  AchievementLinks::Get().OpenAchievePrompt = [](const AchieveData& data, int tier, int progress, int target) {
    // Recorded as opened from the screen it lies over, so that screen is current again when the
    // toast goes (a toast already showing keeps the screen it came over).
    auto* shown = UIManager::GetScreen<AchievementPrompt>(ScreenId::UI_AchievePrompt);
    ScreenId under = shown && shown->gameObject()->activeSelf() ? shown->fromuiid : UIManager::CurUIID();
    if (auto* p = UIManager::Open<AchievementPrompt>(ScreenId::UI_AchievePrompt, under))
      p->Init(data, tier, progress, target);
  };
}
