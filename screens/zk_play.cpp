/*
 * Offers the way back to the home view by showing the return button each frame only while
 * CanReturn holds; a tap asks CanReturn again, calls OnButtleInit on the game, then opens the main
 * screen before closing this one.
 */
#include "screens/zk_play.h"

#include "game/zk_game.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
using UIID = ZK_Config::UIID;

void ZK_Play::Awake() { instance = this; }

void ZK_Play::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZK_Play::Start() {
  ui::OnClick(m_RetrunMain_Btn, [this] { OnClick_RetrunMain_Btn(); });
  ui::OnClick(m_Close_Btn, [this] { OnClick_Close_Btn(); });
}

void ZK_Play::Update() { ui::Show(m_RetrunMain_Btn, CanReturn()); }

bool ZK_Play::CanReturn() {
  const ZK_Game* g = ZK_Game::instance;
  return g && g->isStart && !g->IsChallenge() && !g->isJudged && !g->isSuccess;
}

void ZK_Play::OpenPanel() {
  // Made only while gameObj is empty, so opening the screen again does not stack a second field on
  // the first.
  if (!gameObj && m_Game_Tmpl && m_Play_Tra) {
    GameObject* field = GameObject::Instantiate(m_Game_Tmpl.get(), eng::Vec3{0, 0, 0}, eng::Vec3{}, m_Play_Tra.get());
    field->SetActive(true);
    gameObj = field;
  }
  UIParent::OpenPanel();
}

void ZK_Play::OnClick_RetrunMain_Btn() {
  if (!CanReturn()) return;
  // Shots still flying would go on breaking blocks while the home view shows.
  if (ZK_Game* g = ZK_Game::instance) g->OnButtleInit();
  UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
  UIManager::CloseUI(gameObject());
}
