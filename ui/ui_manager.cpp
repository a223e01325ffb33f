/*
 * Opens and closes the screens held in Uis, indexed by ScreenId, and tracks in curUIID which one
 * takes the player's input. OpenUI records the screen and where it came from, brings it to the
 * front and runs its OpenPanel; CloseUI runs ClosePanel and lets ScreenToReturnTo choose the next
 * current screen. The static functions work through instance_, which Awake sets, and without it
 * they open nothing. Awake also fills PlayLinks, through which the level reaches the screens, and
 * registers the handler that passes the back key to the wallet or the current screen.
 */
#include "ui/ui_manager.h"

#include "config/static_data.h"
#include "game/play_links.h"
#include "platform/core/log.h"
#include "platform/device/network.h"
#include "platform/ui/button.h"
#include "platform/window/app_events.h"
#include "progress/user_data.h"

using eng::GameObject;
// ------------------------------------------------------------------------------------------ UIParent

void UIParent::OpenPanel() {
  // A screen without a wallet page has nothing to prepare. Otherwise the page is activated before
  // its Init runs.
  if (!goldpage) return;
  goldpage->SetActive(true);
  if (auto* page = goldpage->GetComponent<IWalletPage>()) page->Init();
}

// Only hides the object and leaves curUIID alone; CloseSelf goes through the manager, which also
// picks the next current screen.
void UIParent::ClosePanel() { gameObject()->SetActive(false); }

// Searches direct children only, and the first match wins.
GameObject* UIParent::FindObj(const std::string& name) const {
  GameObject* o = gameObject();
  for (int i = 0; i < o->childCount(); ++i)
    if (o->GetChild(i)->name() == name) return o->GetChild(i);
  return nullptr;
}

void UIParent::CloseSelf() { UIManager::CloseUI(gameObject()); }

// The order of backButtons is their priority: the first one that is visible and interactable is
// pressed, and the rest are left alone. False means that no button could take the key.
bool UIParent::PressBackButton() {
  for (const auto& ref : backButtons) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    auto* b = o->GetComponent<eng::Button>();
    if (!b || !b->interactable()) continue;
    b->Press();
    return true;
  }
  return false;
}

// ----------------------------------------------------------------------------------------- UIManager

void UIManager::Awake() {
  instance_ = this;
  // Gives every id below kScreenCount a slot; a slot left empty reads as null in findUi.
  Uis.resize(kScreenCount);
  InstallLinks();
  // The handle is kept so that OnDestroy can remove the handler.
  backHandler_ = eng::BackHandlers::Push([] { return HandleBack(); });
}

bool UIManager::HandleBack() {
  UIManager* m = Instance();
  if (!m) return false;
  auto screen = [m](ScreenId id) -> UIParent* {
    GameObject* o = m->findUi(id);
    return o && o->activeInHierarchy() ? o->GetComponent<UIParent>() : nullptr;
  };
  // The wallet bar lies over every screen: its settings panel, when open, is what the key closes.
  if (UIParent* wallet = screen(ScreenId::UI_Gold); wallet && wallet->OnBack()) return true;
  ScreenId cur = m->curUIID;
  // A toast lying over the screens has nothing to close: the key belongs to the screen below it.
  if (cur == ScreenId::UI_AchievePrompt) cur = ScreenToReturnTo(ScreenId::UI_None, m->findUi(ScreenId::UI_AchievePrompt));
  UIParent* p = screen(cur);
  return p && p->OnBack();
}

void UIManager::OnDestroy() {
  if (backHandler_) eng::BackHandlers::Remove(backHandler_);
  backHandler_ = 0;
  // If another manager has already taken over instance_, the links are now its own and must stay.
  if (instance_ == this) {
    instance_ = nullptr;
    PlayLinks& l = PlayLinks::Get();
    l.ShowWin = nullptr;
    l.OpenRelive = nullptr;
    l.OpenTryOut = nullptr;
    l.IsMainScreenTop = nullptr;
  }
}

void UIManager::InstallLinks() {
  PlayLinks& l = PlayLinks::Get();
  l.ShowWin = [] { ShowWin(); };
  // OnOpenedWith follows OpenUI, so the screen has already run OpenPanel when it receives its
  // argument.
  l.OpenRelive = [] {
    if (GameObject* o = OpenUI(ScreenId::UI_Relive, ScreenId::UI_None))
      if (auto* p = o->GetComponent<UIParent>()) p->OnOpenedWith(0);
  };
  l.OpenTryOut = [] {
    if (GameObject* o = OpenUI(ScreenId::UI_TryOut, ScreenId::UI_None))
      if (auto* p = o->GetComponent<UIParent>()) p->OnOpenedWith(0);
  };
  // A toast lying over the level leaves it playing: the main screen is on top when it is current or
  // is the screen the toast lies over.
  l.IsMainScreenTop = [] {
    ScreenId cur = CurUIID();
    if (cur == ScreenId::UI_AchievePrompt && instance_)
      cur = ScreenToReturnTo(ScreenId::UI_None, instance_->findUi(ScreenId::UI_AchievePrompt));
    return cur == ScreenId::UI_Main;
  };
}

void UIManager::Start() {
  instance_ = this;
  StartCoroutine(StartEnterPanel());
  OnNewGuideInit();
}

// Checks once per frame until the configuration is loaded, and only then opens the loading screen.
eng::Co UIManager::StartEnterPanel() {
  while (!GameConfig::IsLoadedDone()) co_await eng::NextFrame();
  OpenUI(ScreenId::UI_Loading, ScreenId::UI_None);
}

// The guide starts only while steps remain, a switch allows it and the recent level is below 4.
// With 6 configured steps, a stored step of 5 still starts it and 6 does not.
void UIManager::OnNewGuideInit() {
  if (isNewbie) return;
  int steps = static_cast<int>(ConfigTables::newbieConfig.newbieGuide.size());
  bool on = StaticData::isOpenNewbieGuide != 0 || isOpenNewbieGuideThisRun;
  if (UserData::GetNewbieGuideCurStep() < steps && on && UserData::GetRecentLevel() < 4) {
    // Set before the delayed opening, so a second call in the meantime returns at the top instead
    // of starting the guide twice.
    isNewbie = true;
    StartCoroutine(IOnOpenNewGuide());
  } else {
    isNewbie = false;
  }
}

eng::Co UIManager::IOnOpenNewGuide() {
  co_await eng::Wait(0.05);
  OpenUI(ScreenId::UI_NewGuide, ScreenId::UI_None);
}

void UIManager::Update() {
  if (StaticData::detectionNetwork != 1 || eng::Network::IsReachable()) return;
  GameObject* notice = findUi(ScreenId::UI_Network);
  // Tested every frame, so a notice already showing must be left alone: OpenUI would close, reopen
  // and vibrate each time. If it is closed while the network is still unreachable, the next Update
  // brings it back.
  if (notice && !notice->activeInHierarchy()) OpenUI(ScreenId::UI_Network, ScreenId::UI_None);
}

GameObject* UIManager::findUi(ScreenId id) const {
  int i = static_cast<int>(id);
  // Also covers calls before Awake, when Uis may still be empty.
  if (i < 0 || i >= static_cast<int>(Uis.size())) return nullptr;
  return Uis[i].get();
}

GameObject* UIManager::GetUi(ScreenId id) { return instance_ ? instance_->findUi(id) : nullptr; }

GameObject* UIManager::OpenUI(ScreenId id, ScreenId fromid) {
  UIManager* m = instance_;
  int i = static_cast<int>(id);
  if (!m || i < 0 || i >= static_cast<int>(m->Uis.size())) return nullptr;
  GameObject* obj = m->Uis[i].get();
  if (!obj) return nullptr;
  // Set before OpenPanel runs: if that opens a further screen, the inner call's id is the one that
  // stays current. The failed lookups above return before this, so they leave curUIID unchanged.
  SetCurUIID(id);
  UIParent* screen = obj->GetComponent<UIParent>();
  if (screen) {
    screen->SetUiId(id);
    screen->SetFromUiId(fromid);
  }
  // Moving to the end of the siblings puts the screen in front, and ScreenToReturnTo later reads
  // this order to find the topmost one.
  obj->SetAsLastSibling();
  // A screen that is already open is closed first so that it starts afresh. ClosePanel is used
  // rather than CloseUI, which would change curUIID.
  if (obj->activeSelf() && screen) screen->ClosePanel();
  obj->SetActive(true);
  if (screen) screen->OpenPanel();
  Vibration::PlayShakeType(2);
  return obj;
}

void UIManager::CloseUI(GameObject* obj) {
  UIParent* screen = obj ? obj->GetComponent<UIParent>() : nullptr;
  // Without a UIParent the object is only logged: it stays as it is, and so does the current
  // screen.
  if (!screen) {
    eng::Log::Write(std::string("关闭的界面的名称:") + (obj ? obj->name() : std::string("(none)")));
    return;
  }
  screen->ClosePanel();
  // The closing object is passed along so that it cannot be chosen again, even if it is still
  // active.
  SetCurUIID(ScreenToReturnTo(screen->GetFromUiId(), obj));
}

ScreenId UIManager::ScreenToReturnTo(ScreenId from, const GameObject* closing) {
  // The screen it came from while that is still open. Otherwise (it came from no screen, or that one
  // closed while it was up) the topmost screen still open: giving back a closed screen would leave
  // no screen taking the player's input.
  if (from != ScreenId::UI_None)
    if (GameObject* o = GetUi(from); o && o != closing && o->activeInHierarchy()) return from;
  // The answer when nothing else is open. With the main screen at sibling index 0 and another open
  // screen at 3, the loop ends on the one at 3.
  ScreenId top = ScreenId::UI_Main;
  int topIndex = -1;
  if (instance_)
    for (int i = 0; i < kScreenCount; ++i) {
      const auto id = static_cast<ScreenId>(i);
      // The wallet bar rides along with the screens; the toast and the tutorial lie over them.
      if (id == ScreenId::UI_Gold || id == ScreenId::UI_AchievePrompt || id == ScreenId::UI_NewGuide) continue;
      GameObject* o = instance_->findUi(id);
      if (o && o != closing && o->activeInHierarchy() && o->GetSiblingIndex() > topIndex) {
        top = id;
        topIndex = o->GetSiblingIndex();
      }
    }
  return top;
}

void UIManager::CloseUIByID(ScreenId id) {
  if (GameObject* o = GetUi(id)) CloseUI(o);
}

// Goes through CloseUI for screens that are already closed too. Each close picks a new current
// screen, and once none is active that is UI_Main.
void UIManager::CloseAllUI() {
  if (!instance_) return;
  for (int i = 0; i < static_cast<int>(instance_->Uis.size()); ++i)
    if (GameObject* o = instance_->Uis[i].get()) CloseUI(o);
}

void UIManager::SetCurUIID(ScreenId id) {
  // The wallet bar never becomes current, so opening it leaves the input with the screen it
  // accompanies.
  if (instance_ && id != ScreenId::UI_Gold) instance_->curUIID = id;
}

ScreenId UIManager::CurUIID() { return instance_ ? instance_->curUIID : ScreenId::UI_Main; }

void UIManager::ShowWin() {
  // Counted before the screen is opened, so the level counts even when there is no result screen
  // to show.
  UserData::AddEveryDay_LevelNum();
  if (GameObject* o = OpenUI(ScreenId::UI_Result, ScreenId::UI_None))
    if (auto* p = o->GetComponent<UIParent>()) p->OnOpenedWith(1);
}

void UIManager::ShowFail() { OpenUI(ScreenId::UI_Relive, ScreenId::UI_None); }

GameObject* UIManager::GetGoldPage() { return GetUi(ScreenId::UI_Gold); }
