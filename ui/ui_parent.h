#pragma once
// The base of every screen: its own identifier and the one it was opened from, the optional wallet
// bar it shows while open, and the open and close steps each screen extends.
#include <map>
#include <string>
#include <vector>

#include "config/game_config.h"
#include "platform/scene/scene.h"

// What a screen's wallet page does when a screen that shows it opens (the wallet bar implements it).
class IWalletPage {
 public:
  virtual ~IWalletPage() = default;
  // Redraws the bar for the current screen and raises it above its siblings.
  virtual void Init() = 0;
};

class UIParent : public eng::Component {
 public:
  UIParent() = default;
  UIParent(const UIParent&) = default;

  // The wallet bar's object, for the screens that show it while they are open.
  eng::Ref<eng::GameObject> goldpage;
  ScreenId siruiid = ScreenId::UI_None;
  ScreenId fromuiid = ScreenId::UI_None;

  virtual void UpdateUi() {}
  virtual void ResetUiData() {}
  // A screen's override does its own set-up first and calls this last: it shows the wallet bar.
  virtual void OpenPanel();
  // Hides the screen's object; screens keep this as it is.
  virtual void ClosePanel();
  virtual void OnHubDataLoaded(int code, const std::map<std::string, std::string>& datax, int act) {}
  // The buttons the back key stands for (close, continue, "no thanks"), in order of preference. The
  // layout names them; the first one shown and pressable is pressed, as the player's tap would.
  std::vector<eng::Ref<eng::GameObject>> backButtons;
  // The back key while this screen is current; true when the screen acted on it. By default it
  // presses the first pressable of `backButtons`.
  virtual bool OnBack() { return PressBackButton(); }
  // Presses the first of `backButtons` that is shown and interactable; false when none is.
  bool PressBackButton();
  // Data handed over right after the screen manager itself opened the screen (the result screen
  // after a won level, the challenge-over dialog, the try-out offer).
  virtual void OnOpenedWith(int code) {}

  void SetUiId(ScreenId id) { siruiid = id; }
  ScreenId GetUiId() const { return siruiid; }
  void SetFromUiId(ScreenId id) { fromuiid = id; }
  ScreenId GetFromUiId() const { return fromuiid; }
  // The first direct child of the screen's object with that name, or null.
  eng::GameObject* FindObj(const std::string& name) const;

 protected:
  // Closes this screen through the screen manager.
  void CloseSelf();
};
