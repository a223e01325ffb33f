#pragma once
// The start-up screen: what the window shows from its first frame until the game's loading screen
// opens, while the rest of the game is made. The interface is not built yet, so it is drawn straight
// with the renderer: the night backdrop with its picture, the star and the loading bar where the
// loading screen has them (content::LoadingLook), so that one screen goes on into the other: the
// title, the loading text and the tip come with the loading screen.
#include <memory>

#include "platform/resources/resources.h"
#include "platform/ui/style_kit.h"

namespace app {

class StartScreen {
 public:
  // Loads its pictures (they are decoded here, not in the first frame).
  void Prepare();
  bool prepared() const { return prepared_; }
  // Draws it over the whole surface: the bar `fill` full (0 to 1), the star turned as the loading
  // screen's turns after `seconds` (45 degrees clockwise every half second).
  void Draw(float fill, double seconds) const;

 private:
  bool prepared_ = false;
  std::shared_ptr<eng::Sprite> backdrop_, star_;
  eng::StyleKit::Slice track_, fill_;
};

}  // namespace app
