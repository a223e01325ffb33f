#pragma once
// The interface: one canvas with the screen manager and every screen of the game placed in its
// table, inactive until opened, plus the world anchor the main screen makes the play field under.
// Each screen's layout is built by its own function; objects the screens name by member carry the
// member's name ("Canvas/UI_Main/m_StartGame_Btn_Obj").
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace content {

inline const std::string kFlyGold = "Prefabs/UI/FlyGold";
inline const std::string kCanvasName = "Canvas";

// The shared flying coin.
void RegisterScreenTemplates();

// Builds the canvas, the screens and the play anchor, fills the manager's table and the wallet pages.
// Returns the canvas object.
eng::GameObject* BuildInterface();

// The same interface built in parts, for a start that gives the frame back between them: the play
// anchor, the canvas and the main screen first, then the other screens a few at a time in the
// table's order, the screen manager with the last of them. The objects come in the order
// BuildInterface makes them.
class InterfaceBuilder {
 public:
  InterfaceBuilder();
  // Builds the next part; false once the interface is built.
  bool Next();
  // The canvas object (null before the first part).
  eng::GameObject* canvas() const { return root_; }
  // The screens built after the main screen in one part.
  static constexpr int kScreensPerPart = 6;

 private:
  eng::GameObject* root_ = nullptr;
  eng::GameObject* play_ = nullptr;
  size_t next_ = 0;  // the next screen of the table to build
  std::vector<eng::GameObject*> built_;
};

// Where the loading screen has its backdrop's picture, its star and its bar (reference pixels, from
// the middle of the screen and from its bottom edge): the start-up screen a window shows before the
// interface is built draws them in the same places, so that one screen goes on into the other.
struct LoadingLook {
  static constexpr float kBackdropAlpha = 0.35f;
  static constexpr eng::Vec2 kStarSize{150, 150}, kStarPos{0, 40};  // from the middle, up
  static constexpr eng::Vec2 kBarSize{760, 60}, kBarPos{0, 380};    // its bottom edge above the screen's
};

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
// A player's own pictures: the preview, the result, and the album's strip of cards (a view of `size`
// hanging `pos` below the album's top).
eng::GameObject* BuildPictureScreen(eng::GameObject* canvas);
eng::GameObject* BuildPictureResultScreen(eng::GameObject* canvas);
void BuildPictureStrip(eng::GameObject* album, eng::Vec2 size, eng::Vec2 pos);

// The world object the play field is made under, with the field's backdrop.
eng::GameObject* BuildPlayAnchor();

}  // namespace content
