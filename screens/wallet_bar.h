#pragma once
// The wallet bar over the other screens: the gold balance, the keys and the settings panel. It is
// the one place through which the screens add and spend gold and add keys, so the display and the
// daily tallies stay in step with the progress store.
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "ui/ui_parent.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class WalletBar : public UIParent, public IWalletPage {
  ENG_COMPONENT(WalletBar)

 public:
  static inline WalletBar* instance = nullptr;

  eng::Ref<eng::GameObject> m_Gold_Obj;  // the gold group; coins fly to it
  eng::Ref<eng::Text> m_GoldNum_Text;
  eng::Ref<eng::GameObject> m_Setting_Btn;
  eng::Ref<eng::GameObject> m_Key_Obj;   // the key group; keys fly to it
  eng::Ref<eng::GameObject> m_Key_List;  // three key icons
  eng::Ref<eng::GameObject> m_Setting_UI_Obj;
  eng::Ref<eng::GameObject> m_Sound_Btn, m_Shake_Btn;  // switches; child kSwitchIcon shows the state
  std::vector<std::shared_ptr<eng::Sprite>> m_Sound_Sprites, m_Shake_Sprites;  // 0 on, 1 off
  bool isSetting = false;
  // The rest of the settings panel: music and effects volume, the screen-shake switch, closing.
  eng::Ref<eng::Slider> m_Music_Slider, m_Effects_Slider;
  eng::Ref<eng::GameObject> m_ScreenShake_Btn, m_CloseSetting_Btn;
  // The children the layout gives the switches and the screen-shake button, in this order.
  static constexpr int kSwitchIcon = 0;
  static constexpr int kShakeLamp = 0, kShakeState = 1;
  // A language button's name text (the settings' and both offered choices'), first in it.
  static constexpr int kLanguageName = 0;
  // The screen-shake switch's pictures: 0 on, 1 off.
  std::vector<std::shared_ptr<eng::Sprite>> m_ScreenShake_Looks;
  // The language: its name (kLanguageName) shows the current language in itself; a tap moves to the
  // next.
  eng::Ref<eng::GameObject> m_Language_Btn;
  // The system's language offered once on a first start: take it, or keep the game's.
  eng::Ref<eng::GameObject> m_LangOffer_Obj, m_LangOfferYes_Btn, m_LangOfferNo_Btn;
  int offeredLang = -1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OpenPanel() override;
  bool OnBack() override;

  // Lays the bar out for the current screen.
  void Init() override;

  // Adds gold to the balance and today's tally under `name`, then redraws.
  static void AddGold(const std::string& num, const std::string& name);
  // Stores gold and today's tally without redrawing, for coins still on their way to the bar: the
  // payer redraws (RefreshGoldText) when they land, and a game that ends meanwhile keeps the gold.
  static void StoreGold(const std::string& num, const std::string& name);
  // Adds keys (capped at three) and redraws the icons.
  static void AddKey(const std::string& num, const std::string& name);
  // Spends gold, or shows "not enough gold" and answers false.
  static bool SubGold(const std::string& num, const std::string& name);

  void OnShow_KeyList_True();
  void OnShow_KeyList_False();
  void OnShow_Gold_True();
  void OnShow_Gold_False();
  void OnShow_SettingUI_True();
  void OnShow_SettingUI_False();
  void RefreshGoldText();

  void OnClick_Setting_Btn();
  void OnClick_Sound_Btn();
  void OnClick_Shake_Btn();
  void OnClick_ScreenShake_Btn();
  void OnClick_Language_Btn();
  // On the home view, once: offers the system's language when the game has it and it is not the
  // game's language already.
  void OfferSystemLanguage();
  void OnClick_LangOffer(bool take);
  // Each language's name in itself, by the stored language number.
  static const char* NativeLanguageName(int lang);
  // Switches the game to `lang` and redraws every language-bound text at once, hidden ones included.
  static void ChangeLanguage(int lang);

 private:
  void ShowSwitches();
};
