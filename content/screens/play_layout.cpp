#include "content/screens/play_layout.h"

#include "content/screens/layout_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "screens/play_screen.h"

namespace content {
using namespace kit;

void BuildPlayControls(eng::GameObject* hud) {
  auto* p = hud->AddComponent<PlayScreen>();
  // A blue button with the play arrow mirrored to point back, under the pause button in the top-left
  // corner (clear of the wallet bar's keys and the level label).
  eng::Button* back = PS_BIND(p, m_RetrunMain_Btn, IconButton, hud, "play", Btn::Blue, {kFingerSide, kFingerSide},
                              {22, -22 - kFingerSide - 24}, kTopLeft);
  if (eng::GameObject* icon = back->gameObject()->Find("Icon")) icon->transform().SetLocalEulerAngles({0, 180, 0});
  PS_BIND(p, m_Close_Btn, IconButton, hud, "lock", Btn::Gray, {100, 100}, {36, -190}, kTopLeft)
      ->gameObject()
      ->SetActive(false);
}

}  // namespace content
