/*
 * Asks CanReturn each frame to show or hide the return button, and asks it again on the click,
 * since the state may have changed since the last frame. A return clears the shots, opens the main
 * screen, then closes this object.
 */
#include "screens/play_screen.h"

#include "game/play_field.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
void PlayScreen::Awake() { instance = this; }

void PlayScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PlayScreen::Start() {
  ui::OnClick(m_RetrunMain_Btn, [this] { OnClick_RetrunMain_Btn(); });
  ui::OnClick(m_Close_Btn, [this] { OnClick_Close_Btn(); });
}

void PlayScreen::Update() { ui::Show(m_RetrunMain_Btn, CanReturn()); }

bool PlayScreen::CanReturn() {
  const PlayField* g = PlayField::instance;
  return g && g->isStart && !g->IsChallenge() && !g->isJudged && !g->isSuccess;
}

void PlayScreen::OpenPanel() {
  // gameObj keeps the field made here, so a later opening reuses it instead of adding a second.
  if (!gameObj && m_Game_Tmpl && m_Play_Tra) {
    GameObject* field = GameObject::Instantiate(m_Game_Tmpl.get(), eng::Vec3{0, 0, 0}, eng::Vec3{}, m_Play_Tra.get());
    field->SetActive(true);
    gameObj = field;
  }
  UIParent::OpenPanel();
}

void PlayScreen::OnClick_RetrunMain_Btn() {
  if (!CanReturn()) return;
  // Shots still flying would go on breaking blocks while the home view shows.
  if (PlayField* g = PlayField::instance) g->ClearProjectiles();
  UIManager::OpenUI(ScreenId::UI_Main, ScreenId::UI_None);
  UIManager::CloseUI(gameObject());
}
