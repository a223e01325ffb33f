#pragma once
// A return to the home view during play: a screen that no identifier names, laid out on the HUD
// group, so the screen manager never opens it and it shows whenever the HUD does. Its return button
// opens the main screen and closes the HUD; its close button has no action and is kept out of sight.
#include "ui/ui_parent.h"

class PlayScreen : public UIParent {
  ENG_COMPONENT(PlayScreen)

 public:
  static inline PlayScreen* instance = nullptr;

  eng::Ref<eng::GameObject> m_RetrunMain_Btn, m_Close_Btn;
  // A play field of its own, made when the screen opens and has none (the manager never opens it).
  eng::Ref<eng::GameObject> m_Game_Tmpl, m_Play_Tra, gameObj;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OpenPanel() override;

  void OnClick_RetrunMain_Btn();
  void OnClick_Close_Btn() {}
  // Whether leaving for the home view is offered now: during a normal level still being played. A
  // challenge runs against its clock, and a level already judged moves on by itself.
  static bool CanReturn();
};
