#pragma once
// The screen manager: every screen is an object placed in the interface from the start, inactive
// until opened. The manager keeps them in one table by screen identifier, opens and closes them,
// remembers the current screen, and leads from start-up to the loading screen.
#include <vector>

#include "config/game_config.h"
#include "platform/scene/scene.h"
#include "ui/ui_parent.h"

class UIManager : public eng::Component {
  ENG_COMPONENT(UIManager)

 public:
  // Entries from UI_Main to UI_NewGuide.
  static constexpr int kScreenCount = static_cast<int>(ScreenId::UI_None);

  UIManager() : Uis(kScreenCount) {}
  UIManager(const UIManager&) = default;

  static UIManager* Instance() { return instance_; }

  // The screen objects by identifier; an entry may be empty (a screen this build does not have).
  std::vector<eng::Ref<eng::GameObject>> Uis;
  ScreenId curUIID = ScreenId::UI_Main;
  bool isNewbie = false;
  // Runs the tutorial in this process even though the tuning switch is off (the command line asks for
  // it); read when the manager starts.
  static inline bool isOpenNewbieGuideThisRun = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  eng::GameObject* findUi(ScreenId id) const;
  static eng::GameObject* GetUi(ScreenId id);
  // Opens screen `id` recording `fromid`; null for an identifier outside the table or an empty entry.
  static eng::GameObject* OpenUI(ScreenId id, ScreenId fromid);
  // Closes a screen and makes current the screen to return to (ScreenToReturnTo).
  static void CloseUI(eng::GameObject* obj);
  static ScreenId ScreenToReturnTo(ScreenId from, const eng::GameObject* closing);
  static void CloseUIByID(ScreenId id);
  static void CloseAllUI();
  static void SetCurUIID(ScreenId id);
  static ScreenId CurUIID();
  // The back key: the wallet bar's settings panel first, then the current screen (the one below a
  // toast). True when something acted.
  static bool HandleBack();
  // A won level: today's count, then the result screen.
  static void ShowWin();
  static void ShowFail();
  static eng::GameObject* GetGoldPage();
  void OnNewGuideInit();

  // The component of screen `id` when it is of type T.
  template <class T>
  static T* GetScreen(ScreenId id) {
    eng::GameObject* o = GetUi(id);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Opens screen `id` and returns its component of type T (null when it did not open).
  template <class T>
  static T* Open(ScreenId id, ScreenId fromid) {
    eng::GameObject* o = OpenUI(id, fromid);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  eng::Co StartEnterPanel();
  eng::Co IOnOpenNewGuide();
  void InstallLinks();
  static inline UIManager* instance_ = nullptr;
  int backHandler_ = 0;
};
