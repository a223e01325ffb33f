/*
 * Builds the arsenal's pages from the weapon tables, lets owned weapons be equipped and runs the
 * gold lottery and the free-gold reward. Opening the panel leads through Init to
 * OnArsenalContent_Init, which fills the pages slot by slot and ends by choosing the current page,
 * whose buttons follow after a short wait. Slots and screen work in both directions: a slot's Init
 * and click reach the screen through ArsenalScreen::instance, and the screen reads isHas and
 * weaponID back from the slots. A draw is charged and stored before its animation starts, and the
 * animation finishes by calling Init again. The cover object doubles as the flag that a draw is
 * running.
 */
#include "screens/arsenal_screen.h"

#include <algorithm>

#include "config/decimal_text.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "game/play_field.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "progress/user_data.h"
#include "screens/dialogs.h"
#include "screens/gold_flight.h"
#include "screens/video_badge.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#include "ui/widgets.h"

using eng::GameObject;
using services::GameAdvert;
namespace {

constexpr const char* kCannotEquipKey = "txt_prompt_info_0";
constexpr const char* kAddGoldPlacement = "Lotto_AddGold";
constexpr float kLitScale = 1.08f;  // a lit slot stands out a little while the light is on it

// Clamping t holds the end value for long runs: with a step of 0.05 per hop, hop 10 lies halfway
// and every hop from 20 on gives b.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

// The light hops faster and faster, then slows down again before the prize is named.
double SpeedUpWait(int hop) { return Lerp(0.25f, 0.05f, hop * 0.05f); }
// Hop 0 waits 0.05 s, hop 10 waits 0.15 s and hop 20 or later 0.25 s, the mirror image of
// SpeedUpWait.
double SlowDownWait(int hop) { return Lerp(0.05f, 0.25f, hop * 0.05f); }

std::string GroupName(int kind) {
  static const char* const fallback[] = {"Lucky draw", "Key chest prizes", "Level rewards", "Trial weapons"};
  // Guards the four-entry fallback table; OnShowCurPagesImg passes -1 when the current page has no
  // group, which gives an empty heading.
  if (kind < 0 || kind > 3) return {};
  return ui::Txt("txt_arsenal_group_" + std::to_string(kind), fallback[kind]);
}

eng::RectTransform* Rect(const GameObject* o) { return o ? o->GetComponent<eng::RectTransform>() : nullptr; }

}  // namespace

// ------------------------------------------------------------------------------------------ a slot

void ArsenalSlot::Start() {
  ui::OnClick(gameObject(), [this] { OnClick_EquipCurWeapon(); });
}

// Runs again on the same slot at each rebuild of the pages, so every visible part is set both ways
// here, including the scale that the lottery light changes.
void ArsenalSlot::Init(int _weaponId) {
  weaponID = _weaponId;
  transform().SetLocalScale(1.f);
  ArsenalScreen* arsenal = ArsenalScreen::instance;
  GameObject* mark = ui::Child(gameObject(), kEquipped);
  if (weaponID == UserData::GetRecentWeapon()) {
    ui::Show(mark, true);
    // Hands the mark over: the screen takes it off the slot that had it, remembers this one and
    // shows the weapon's picture and name.
    if (arsenal) arsenal->OnShowCurWeapon_Select(gameObject());
  } else {
    ui::Show(mark, false);
  }

  const WeaponData* w = ConfigTables::GetWeaponData(weaponID);
  // An id missing from the table leaves both types at 0 and the pictures null.
  useType = w ? w->useType : 0;
  getType = w ? w->getType : 0;
  std::shared_ptr<eng::Sprite> picture = w ? GameAssets::LoadSprite(w->sprite) : nullptr;
  ui::SetSprite(ui::Child(gameObject(), kWeapon), picture);
  ui::SetSprite(ui::Child(gameObject(), kLocked), picture);

  if (getType == WeaponData::kGetTryOut) {
    // Forces a store refresh even within the same second, since the slot may have shown another
    // weapon until now.
    refreshedAt_ = -1;
    RefreshUseTime();
    ui::Show(ui::Child(gameObject(), kTime), true);
  } else {
    useTime = 0;
    ui::Show(ui::Child(gameObject(), kTime), false);
  }

  // Ownership comes after useTime because ShowOwnership judges expiry from both; it must also
  // follow the time text, which it replaces for an expired weapon.
  isHas = UserData::IsHasWeapon(weaponID);
  ShowOwnership();
}

// The getType test matters: weapons that are not lent have useTime 0 too and would otherwise count
// as expired.
bool ArsenalSlot::IsExpired() const { return getType == WeaponData::kGetTryOut && isHas && useTime <= 0; }

void ArsenalSlot::ShowOwnership() {
  // A lent weapon whose time ran out is owned no more in practice: it looks locked and says so.
  bool usable = isHas && !IsExpired();
  if (ArsenalScreen* arsenal = ArsenalScreen::instance)
    arsenal->SetPlate(gameObject(), usable ? ArsenalScreen::kPlateOwned : ArsenalScreen::kPlateLocked);
  ui::Show(ui::Child(gameObject(), kWeapon), usable);
  ui::Show(ui::Child(gameObject(), kLocked), !usable);
  // Follows isHas, not usable, so an expired weapon can still be tapped and OnClick_EquipCurWeapon
  // answers with the prompt.
  ui::SetInteractable(gameObject(), isHas);
  if (IsExpired()) ui::SetText(ui::Child(gameObject(), kTime), ui::Txt("txt_arsenal_expired", "Expired"));
}

void ArsenalSlot::RefreshUseTime() {
  // The store counts whole seconds, so within one second of the last refresh there is nothing to take
  // off; skipping that rewrite spares the store fifty writes a second per lent weapon on show.
  long long now = eng::WallClock::NowSeconds();
  if (now != refreshedAt_) {
    UserData::RefreshWeaponUseTime(weaponID);
    refreshedAt_ = now;
  }
  // Read back on each call, even when the store was not refreshed, so useTime and the text match
  // what the store holds.
  useTime = static_cast<float>(UserData::GetWeaponUseTime(weaponID));
  ui::SetText(ui::Child(gameObject(), kTime), TimeTexts::GetTimeText_Hour(useTime));
}

void ArsenalSlot::FixedUpdate() {
  // Once useTime is down to 0 this guard ends the refreshes, so the change to the locked look is
  // made on the tick that finds the time used up.
  if (getType == WeaponData::kGetTryOut && isHas && useTime > 0) {
    RefreshUseTime();
    if (useTime <= 0) ShowOwnership();
  }
}

void ArsenalSlot::OnClick_EquipCurWeapon() {
  if (!isHas) return;
  PlayField* game = PlayField::instance;
  bool forbidden = game && game->IsChallenge() && useType == WeaponData::kUseBarredFromChallenge;
  // Brought up to date before the test below, so a weapon whose time ran out since the last tick
  // is refused.
  if (getType == WeaponData::kGetTryOut) RefreshUseTime();
  bool expired = getType == WeaponData::kGetTryOut && useTime <= 0;
  if (forbidden || expired) {
    if (auto* p = UIManager::Open<PromptDialog>(ScreenId::UI_Prompt, ScreenId::UI_Arsenal)) p->Init(kCannotEquipKey);
    return;
  }
  ui::Show(ui::Child(gameObject(), kEquipped), true);
  if (ArsenalScreen* arsenal = ArsenalScreen::instance) arsenal->OnShowCurWeapon_Select(gameObject());
  // OnShowCurWeapon_Select stores the id as well, but this line also covers a slot with no arsenal
  // instance. It comes before OnWeaponInit so that the running game can find the new choice in the
  // store.
  UserData::SetRecentWeapon(weaponID);
  if (game) game->OnWeaponInit();
}

// ------------------------------------------------------------------------------------------ a page

void ArsenalPage::Init(int _getType, const std::vector<int>& _list) {
  getType = _getType;
  for (int i = 0; i < ArsenalScreen::kSlotsPerPage; ++i) {
    GameObject* slot = ui::Child(gameObject(), i);
    if (!slot) continue;
    bool used = i < static_cast<int>(_list.size());
    // Hiding the slots past the list's end keeps their old weapon ids out of the count: OnShow_Btn
    // and GatherLottoCandidates skip slots that are not shown. With two ids, slots 0 and 1 show
    // and 2 to 8 are hidden.
    slot->SetActive(used);
    if (!used) continue;
    if (auto* item = slot->GetComponent<ArsenalSlot>()) item->Init(_list[i]);
  }
}

// Hidden slots are returned too, so callers check IsShown themselves; null means there is no such
// child or it has no ArsenalSlot.
ArsenalSlot* ArsenalPage::Item(int i) const {
  GameObject* slot = ui::Child(gameObject(), i);
  return slot ? slot->GetComponent<ArsenalSlot>() : nullptr;
}

// ------------------------------------------------------------------------------------- the screen

void ArsenalScreen::Awake() {
  instance = this;
  if (ScrollPageTool* pager = Pager()) pager->onPageChanged = [this](int page) { OnShowCurPagesImg(page); };
}

void ArsenalScreen::OnDestroy() {
  // The test keeps the pointer of a newer screen that has already taken over in Awake.
  if (instance == this) instance = nullptr;
}

void ArsenalScreen::Start() {
  ui::OnClick(m_Buy_Btn_obj, [this] { OnClick_GoldLotto_Btn(); });
  ui::OnClick(m_AddGold_Btn_Obj, [this] { OnClick_AddGold_Btn(); });
  ui::OnClick(m_Retrun_Btn, [this] { OnClick_Retrun_Btn(); });
}

void ArsenalScreen::OnDisable() {
  // Free-gold coins still in the air when the screen goes: their gold is stored already, the wallet shows it.
  if (pendingGold_ > 0 && WalletBar::instance) WalletBar::instance->RefreshGoldText();
  pendingGold_ = 0;
}

void ArsenalScreen::OpenPanel() {
  // The lottery spends gold, so the wallet bar shows over the arsenal.
  if (!goldpage) goldpage = UIManager::GetGoldPage();
  Init();
  UIParent::OpenPanel();
}

bool ArsenalScreen::OnBack() {
  // The draw has already been paid and booked; the back key waits for its animation to finish.
  if (!IsDrawing()) OnClick_Retrun_Btn();
  return true;
}

void ArsenalScreen::Init() {
  // Lowering the cover makes IsDrawing false again, which is how the call at the end of a draw's
  // animation unlocks the lottery button and the back key.
  ui::Show(m_Panle_Obj, false);
  goldLottoPrice = Economy::GetGoldLottoPrice();
  addGoldNum = Economy::GetAddGoldNum();
  OnArsenalContent_Init();
}

ArsenalPage* ArsenalScreen::Page(int index) const {
  GameObject* page = ui::Child(m_Arsenal_Content, index);
  return page ? page->GetComponent<ArsenalPage>() : nullptr;
}

ScrollPageTool* ArsenalScreen::Pager() const {
  return m_Arsenal_ScrollView_Obj ? m_Arsenal_ScrollView_Obj->GetComponent<ScrollPageTool>() : nullptr;
}

void ArsenalScreen::SetPlate(GameObject* slot, int plate) const {
  // An index outside the sprite list leaves the slot's present picture in place.
  if (slot && plate >= 0 && plate < static_cast<int>(m_Item_Sprites.size())) ui::SetSprite(slot, m_Item_Sprites[plate]);
}

bool ArsenalScreen::IsDrawing() const { return ui::IsShown(m_Panle_Obj); }

void ArsenalScreen::OnArsenalContent_Init() {
  pageType_List.clear();
  pageSum = 0;
  GameObject* content = m_Arsenal_Content.get();
  // Child 0 is the pattern for further pages, so without it nothing can be built and the dots and
  // buttons are not touched.
  if (!content || content->childCount() == 0) {
    eng::Log::Write("ZK_Arsenal: no page pattern under the content, nothing to show");
    return;
  }
  for (size_t k = 0; k < ConfigTables::weaponKeyList.size(); ++k) {
    int kind = ConfigTables::weaponKeyList[k];
    auto it = ConfigTables::weaponDic.find(kind);
    if (it == ConfigTables::weaponDic.end()) continue;
    const std::vector<WeaponData>& weapons = it->second;
    int n = static_cast<int>(weapons.size());
    // Rounds up: 20 weapons give (20 + 8) / 9 = 3 pages holding 9, 9 and 2, and an empty group
    // gives none.
    int pages = (n + kSlotsPerPage - 1) / kSlotsPerPage;
    for (int p = 0; p < pages; ++p) {
      pageType_List.push_back(kind);
      // pageSum counts across all groups while p starts again at 0 for each, so existing pages are
      // refilled in order and a clone is made when they run out.
      GameObject* page = pageSum < content->childCount() ? content->GetChild(pageSum) : nullptr;
      if (!page) {
        page = GameObject::Instantiate(content->GetChild(0), content);
        page->SetName("Page_" + std::to_string(pageSum));
      }
      std::vector<int> ids;
      for (int i = p * kSlotsPerPage; i < std::min(n, (p + 1) * kSlotsPerPage); ++i) ids.push_back(weapons[i].id);
      page->SetActive(true);
      // The page receives the group's position k, whereas pageType_List keeps the group's own key;
      // the button and heading code goes by the key.
      if (auto* list = page->GetComponent<ArsenalPage>()) list->Init(static_cast<int>(k), ids);
      ++pageSum;
    }
  }
  ArrangePages();
  // Comes after the pages have their places and before OnPageListInit asks the pager which page is
  // current.
  if (ScrollPageTool* pager = Pager()) pager->RefreshPages();
  OnPageListInit();
}

void ArsenalScreen::ArrangePages() {
  eng::RectTransform* view = Rect(m_Arsenal_ScrollView_Obj.get());
  eng::RectTransform* content = Rect(m_Arsenal_Content.get());
  if (!view || !content) return;
  eng::Vec2 size = view->size();
  int count = m_Arsenal_Content->childCount();
  // With a view 1000 wide and 4 pages the content is 4000 wide and the pages sit at 0, 1000, 2000
  // and 3000. The lower bound of 1 keeps the content at least one view wide.
  content->SetSize({size.x * std::max(1, count), size.y});
  for (int i = 0; i < count; ++i)
    if (eng::RectTransform* page = Rect(m_Arsenal_Content->GetChild(i))) page->SetAnchoredPosition({size.x * i, 0});
}

void ArsenalScreen::ArrangeDots() {
  if (!m_Page_List || m_Page_List->childCount() == 0) return;
  eng::RectTransform* first = Rect(m_Page_List->GetChild(0));
  float step = first ? first->size().x * 2.f : 60.f;
  std::vector<eng::RectTransform*> shown;
  for (int i = 0; i < m_Page_List->childCount(); ++i)
    if (GameObject* dot = m_Page_List->GetChild(i); dot->activeSelf())
      if (eng::RectTransform* r = Rect(dot)) shown.push_back(r);
  // Centres the row on 0: three dots 20 wide have a step of 40 and stand at -40, 0 and 40. A
  // single dot stands at 0.
  float left = -0.5f * step * (static_cast<float>(shown.size()) - 1);
  for (size_t i = 0; i < shown.size(); ++i) shown[i]->SetAnchoredPosition({left + step * i, 0});
}

void ArsenalScreen::OnPageListInit() {
  if (GameObject* marker = m_CurPage_Img_Obj.get()) {
    // The marker sits inside a dot after the first page change. It is taken out before dot 0 is
    // cloned, or each new dot would carry a copy of it.
    marker->SetParent(gameObject(), true);
    marker->SetActive(false);
  }
  if (GameObject* dots = m_Page_List.get(); dots && dots->childCount() > 0) {
    for (int i = 0; i < pageSum; ++i) {
      GameObject* dot = i < dots->childCount() ? dots->GetChild(i) : nullptr;
      if (!dot) {
        dot = GameObject::Instantiate(dots->GetChild(0), dots);
        dot->SetName("Dot_" + std::to_string(i));
      }
      dot->SetActive(true);
    }
    ArrangeDots();
  }
  ScrollPageTool* pager = Pager();
  // Puts the marker back on a dot and starts the button sequence; without a pager, page 0 counts
  // as current.
  OnShowCurPagesImg(pager ? pager->GetCurrentPageIndex() : 0);
}

// Both delayed sequences have to end on a page change, or a wait begun for the previous page could
// still reveal its buttons or key line on the new one.
void ArsenalScreen::StopButtonSequences() {
  btnSeq_.Stop();
  groupSeq_.Stop();
}

void ArsenalScreen::OnShowCurPagesImg(int _page) {
  curPage = _page;
  GameObject* marker = m_CurPage_Img_Obj.get();
  GameObject* dot = ui::Child(m_Page_List, _page);
  if (marker && dot) {
    marker->SetActive(true);
    marker->SetParent(dot, false);
    marker->transform().SetLocalPosition({0, 0, 0});
  }
  int kind = curPage >= 0 && curPage < static_cast<int>(pageType_List.size()) ? pageType_List[curPage] : -1;
  ui::SetText(m_PageType_Text_Obj, GroupName(kind));
  StopButtonSequences();
  // Each page change restarts the half-second wait, so swiping quickly past several pages brings
  // up buttons just for the page where the swiping stops.
  btnSeq_ = StartCoroutine(IOnShow_Btn());
}

eng::Co ArsenalScreen::IOnShow_Btn() {
  ui::Show(m_Key_Obj, false);
  ui::Show(m_GoldBtn_List, false);
  co_await eng::Wait(0.5);
  OnShow_Btn();
}

void ArsenalScreen::OnShow_Btn() {
  int kind = curPage >= 0 && curPage < static_cast<int>(pageType_List.size()) ? pageType_List[curPage] : 1;
  bool lockedLeft = false;
  // Looks for one shown slot whose weapon is not owned and stops at the first. With no page the
  // flag stays false and both button groups are hidden. An expired lent weapon still counts as
  // owned here.
  if (ArsenalPage* page = Page(curPage))
    for (int i = 0; i < kSlotsPerPage && !lockedLeft; ++i) {
      ArsenalSlot* item = page->Item(i);
      lockedLeft = item && ui::IsShown(item->gameObject()) && !item->isHas;
    }
  if (!lockedLeft || (kind != 0 && kind != 1)) {
    ui::Show(m_GoldBtn_List, false);
    ui::Show(m_Key_Obj, false);
    return;
  }
  // Group 1 shows the keys held; the remaining case is group 0, the lottery pages with the two
  // gold buttons.
  if (kind == 1) {
    ui::Show(m_GoldBtn_List, false);
    OnShow_KeyList_True();
  } else {
    ui::Show(m_Key_Obj, false);
    groupSeq_ = StartCoroutine(IOnShow_Buy_Btn_True());
  }
}

void ArsenalScreen::OnShow_KeyList_True() {
  int keys = UserData::GetKey();
  // Icon i shows when more than i keys are held: 2 keys light icons 0 and 1, and more than 3 keys
  // still show three.
  for (int i = 0; i < 3; ++i) ui::Show(ui::Child(m_Key_List, i), keys > i);
  groupSeq_ = StartCoroutine(IOnShow_KeyList());
}

eng::Co ArsenalScreen::IOnShow_KeyList() {
  ui::Show(m_Key_Obj, true);
  ui::Show(ui::Child(m_Key_Obj, kKeyInfo), false);
  co_await eng::Wait(0.5);
  ui::Show(ui::Child(m_Key_Obj, kKeyInfo), true);
}

eng::Co ArsenalScreen::IOnShow_Buy_Btn_True() {
  ui::Show(m_GoldBtn_List, true);
  ui::Show(ui::Child(m_GoldBtn_List, kFreeGoldButton), false);
  // Read afresh for the label; the click handler charges this same member, so the player pays the
  // price shown on the button.
  goldLottoPrice = Economy::GetGoldLottoPrice();
  ui::SetText(ui::Child(m_Buy_Btn_obj, kGoldButtonAmount), "-" + goldLottoPrice);
  addGoldNum = Economy::GetAddGoldNum();
  ui::SetText(ui::Child(m_AddGold_Btn_Obj, kGoldButtonAmount), "+" + addGoldNum);
  co_await eng::Wait(0.5);
  ui::Show(ui::Child(m_GoldBtn_List, kFreeGoldButton), true);
}

void ArsenalScreen::OnShowCurWeapon_Select(GameObject* _itemObj) {
  if (!_itemObj) return;
  // A slot chosen again keeps its mark; only a different one takes it over.
  GameObject* previous = lastItemObj.get();
  if (previous && previous != _itemObj) ui::Show(ui::Child(previous, ArsenalSlot::kEquipped), false);
  // Set before the component check, so the next selection can clear this slot's mark. Both slot
  // clicks and the page rebuild come through here.
  lastItemObj = _itemObj;
  auto* item = _itemObj->GetComponent<ArsenalSlot>();
  if (!item) return;
  UserData::SetRecentWeapon(item->weaponID);
  if (const WeaponData* w = ConfigTables::GetWeaponData(item->weaponID)) {
    ui::SetSprite(m_CurWeapon_Img_Obj.get(), GameAssets::LoadSprite(w->sprite));
    ui::SetText(m_CurWeaponName_Text_Obj, w->name);
  }
}

// ---------------------------------------------------------------------------------- the lottery

ArsenalScreen::LottoCandidates ArsenalScreen::GatherLottoCandidates() const {
  LottoCandidates c;
  ArsenalPage* page = Page(curPage);
  if (!page) return c;
  for (int i = 0; i < kSlotsPerPage; ++i) {
    ArsenalSlot* item = page->Item(i);
    if (!item || !ui::IsShown(item->gameObject())) continue;
    const WeaponData* w = ConfigTables::GetWeaponData(item->weaponID);
    // Ownership is asked of the store, not of the slot's isHas, which dates from the slot's last
    // Init.
    if (!w || UserData::IsHasWeapon(w->id)) continue;
    // A negative weight counts as 0, so the running totals never fall. A weapon of weight 0 adds
    // no range and cannot be won, yet its slot joins the list below and the light may visit it.
    c.total = DecimalText::SatAdd(c.total, std::max(0, w->odd));
    c.totals.emplace_back(w->id, c.total);
    c.slots.push_back(i);
  }
  return c;
}

// With weights 10, 0 and 30 the totals are 10, 10 and 40: draws 0 to 9 win the first weapon, 10 to
// 39 the third.
int ArsenalScreen::PickLottoWinner(const LottoCandidates& c, int draw) { return ConfigTables::GetDicKey(draw, c.totals); }

void ArsenalScreen::OnClick_GoldLotto_Btn() {
  if (IsDrawing()) return;
  // Sold only on the lottery pages, and only while a weapon with a chance is left to win.
  bool lotteryPage = curPage >= 0 && curPage < static_cast<int>(pageType_List.size()) && pageType_List[curPage] == 0;
  LottoCandidates c = lotteryPage ? GatherLottoCandidates() : LottoCandidates{};
  // A total of 0 covers a page outside the lottery group, a page with everything owned and one
  // whose remaining weights are all 0. It is tested before any gold is taken.
  if (c.total <= 0) {
    eng::Log::Write("ZK_Arsenal: page " + std::to_string(curPage) + " has no weapon to draw, no draw sold");
    return;
  }
  // A refused payment leaves here before the cover goes up or anything is booked.
  if (!WalletBar::SubGold(goldLottoPrice, "GoldLotto")) return;
  if (auto* stats = StatisticData::instance) stats->OnStatistic_GoldLotto();
  ui::Show(m_Panle_Obj, true);
  // The winner is settled and stored before the light moves; the animation merely leads up to a
  // result already fixed.
  int won = PickLottoWinner(c, eng::Random::Range(0, c.total));
  UserData::AddGoldLottoNum(1);
  UserData::AddWeapon(won, 1);
  lottoWeaponID = won;
  StartCoroutine(IOnGoldLottoAnim(won, c.slots));
}

// The slot list is taken by value because the coroutine runs on after the click handler, and its
// local candidates, are gone.
eng::Co ArsenalScreen::IOnGoldLottoAnim(int _weaponID, std::vector<int> _itemList) {
  hopTrail.clear();
  ArsenalPage* list = Page(curPage);
  GameObject* page = list ? list->gameObject() : nullptr;
  const int candidates = static_cast<int>(_itemList.size());
  std::vector<int> dark = _itemList;  // the candidates the light is not on
  int lit = -1;

  auto hop = [&] {
    // The index is drawn before the lit slot goes back into the list, so the light moves to a
    // different slot. From slots 0, 3, 7 with 3 lit, dark is 0, 7; index 1 picks 7 and leaves 0,
    // 3. With nothing dark the light stays where it is.
    int drawn = dark.empty() ? -1 : eng::Random::Range(0, static_cast<int>(dark.size()));
    if (lit >= 0 && drawn >= 0) dark.push_back(lit);
    if (drawn >= 0) {
      lit = dark[drawn];
      dark.erase(dark.begin() + drawn);
    }
    GameObject* slot = ui::Child(page, lit);
    SetPlate(slot, kPlateLit);
    if (slot) slot->transform().SetLocalScale(kLitScale);
    hopTrail.push_back(lit);
  };
  auto dim = [&] {
    GameObject* slot = ui::Child(page, lit);
    // Each candidate was unowned when the draw was sold, so the locked plate is the right one to
    // return to, even for the winner until the light rests on it.
    SetPlate(slot, kPlateLocked);
    if (slot) slot->transform().SetLocalScale(1.f);
  };

  if (candidates > 0) {
    int i = 0;
    // The body runs at least once, so a single candidate still gets one hop. Four candidates give
    // 9 hops with waits falling from 0.25 to 0.17 s, then 6 more rising from 0.05 to 0.10 s.
    do {
      hop();
      co_await eng::Wait(SpeedUpWait(i));
      dim();
      ++i;
    } while (i < 3 * (candidates - 1));
    for (i = 0; i < 2 * (candidates - 1); ++i) {
      hop();
      co_await eng::Wait(SlowDownWait(i));
      dim();
    }
  }

  // The light comes to rest on the prize.
  auto at = std::find_if(_itemList.begin(), _itemList.end(), [&](int s) {
    GameObject* slot = ui::Child(page, s);
    auto* item = slot ? slot->GetComponent<ArsenalSlot>() : nullptr;
    return item && item->weaponID == _weaponID;
  });
  // If no listed slot holds the won weapon, the highlight is skipped and the prize dialog still
  // opens.
  if (at != _itemList.end())
    if (GameObject* prize = ui::Child(page, *at)) {
      // Lit, and shown in colour now that it is owned.
      SetPlate(prize, kPlateLit);
      ui::Show(ui::Child(prize, ArsenalSlot::kWeapon), true);
      ui::Show(ui::Child(prize, ArsenalSlot::kLocked), false);
      prize->transform().SetLocalScale(1.25f);
      // The 0.35 s settle ends within the 0.75 s of waiting below, before Init resets the slots'
      // scale.
      eng::Tweens::DOScale(prize->transform(), 1.f, 0.35f).SetEase(eng::Ease::OutBack).SetLink(*prize);
    }
  co_await eng::Wait(0.25);
  co_await eng::Wait(0.5);

  if (PlayField* game = PlayField::instance) game->OnChangeWeapon(_weaponID);
  if (auto* gain = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_Arsenal)) gain->Init(_weaponID);
  // Rebuilds the pages so that the prize appears as owned, reads the next price and lowers the
  // cover, which permits another draw.
  Init();
}

// ---------------------------------------------------------------------------------- free gold

void ArsenalScreen::OnClick_AddGold_Btn() {
  // The gold is paid in the callback; a false result here opens the message instead.
  if (!GameAdvert::ShowRequestRewardBasedVideo(kAddGoldPlacement, [this] { OnAddGold(); }))
    PromptDialog::Show(ScreenId::UI_Arsenal, kVideoUnavailableKey, kVideoUnavailableText);
}

void ArsenalScreen::OnAddGold() {
  if (gameObject()->activeInHierarchy()) {
    StartCoroutine(IOnAddGold());
  } else {
    // Paid while the screen was away: the gold without its flight.
    WalletBar::AddGold(addGoldNum, kAddGoldPlacement);
  }
}

eng::Co ArsenalScreen::IOnAddGold() {
  std::string amount = addGoldNum;
  std::optional<int> whole = DecimalText::ParseInt(amount);
  // Checked before any coin flies: text that does not parse, zero or a negative amount ends the
  // reward with a log line and nothing stored.
  if (!whole || *whole <= 0) {
    eng::Log::Write("ZK_Arsenal: free gold amount \"" + amount + "\" is not a positive whole number, nothing paid");
    co_return;
  }
  const GameObject* coin = MainScreen::instance ? MainScreen::instance->m_FlyGold_Tmpl.get() : nullptr;
  gold_flight::Launch(coin, gameObject(), ui::CenterOf(m_AddGold_Btn_Obj.get()), gold_flight::CoinCount(*whole));
  // Stored as the coins set off, so a game that ends while they fly keeps the video's gold.
  WalletBar::StoreGold(amount, kAddGoldPlacement);
  // Added up because flights can overlap: two rewards of 100 make 200, and each takes off its own
  // 100 when its flight time ends. OnDisable uses the sum to tell whether the wallet text needs
  // refreshing.
  pendingGold_ += *whole;
  co_await eng::Wait(gold_flight::kFlightSeconds);
  pendingGold_ -= *whole;
  if (WalletBar::instance) WalletBar::instance->RefreshGoldText();
}

// ---------------------------------------------------------------------------------- leaving

void ArsenalScreen::OnClick_Retrun_Btn() {
  // The screen closes itself before the advert call, and the wallet bar, if there is one, is set
  // up again last.
  CloseSelf();
  GameAdvert::IsShowInterstitial(StaticData::AD_CloseArsenalVar);
  if (auto* wallet = UIManager::GetScreen<WalletBar>(ScreenId::UI_Gold)) wallet->Init();
}
