#pragma once
// The interface: one canvas with the screen manager and every screen of the game placed in its
// table, inactive until opened, plus the world anchor the main screen makes the play field under.
// Each screen's layout is built by its own function; objects the screens name by member carry the
// member's name ("Canvas/UI_Main/m_StartGame_Btn_Obj").
#include <string>

#include "config/game_config.h"
#include "platform/scene/scene.h"

namespace content {

inline const std::string kFlyGold = "Prefabs/UI/FlyGold";
inline const std::string kCanvasName = "Canvas";

// The shared flying coin.
void RegisterScreenTemplates();

// Builds the canvas, the screens and the play anchor, fills the manager's table and the wallet pages.
// Returns the canvas object.
eng::GameObject* BuildInterface();

// The screens, each under `canvas`, named by its identifier ("UI_Main"), inactive.
eng::GameObject* BuildMainScreen(eng::GameObject* canvas, eng::GameObject* playAnchor);
eng::GameObject* BuildGoldScreen(eng::GameObject* canvas);
eng::GameObject* BuildResultScreen(eng::GameObject* canvas);
eng::GameObject* BuildOpenGiftScreen(eng::GameObject* canvas);
eng::GameObject* BuildOpenGift2Screen(eng::GameObject* canvas);
eng::GameObject* BuildLoadingScreen(eng::GameObject* canvas);
eng::GameObject* BuildNetworkScreen(eng::GameObject* canvas);
eng::GameObject* BuildGainScreen(eng::GameObject* canvas);
eng::GameObject* BuildPromptScreen(eng::GameObject* canvas);
eng::GameObject* BuildRateScreen(eng::GameObject* canvas);
eng::GameObject* BuildReliveScreen(eng::GameObject* canvas);
eng::GameObject* BuildTryOutScreen(eng::GameObject* canvas);
eng::GameObject* BuildHandbookScreen(eng::GameObject* canvas);
eng::GameObject* BuildArsenalScreen(eng::GameObject* canvas);
eng::GameObject* BuildAchieveScreen(eng::GameObject* canvas);
eng::GameObject* BuildAchievePromptScreen(eng::GameObject* canvas);
eng::GameObject* BuildNewGuideScreen(eng::GameObject* canvas);

// The world object the play field is made under, with the field's backdrop.
eng::GameObject* BuildPlayAnchor();

}  // namespace content
