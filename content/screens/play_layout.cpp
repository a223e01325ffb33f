#include "content/screens/play_layout.h"

#include "content/screens/layout_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "screens/play_screen.h"

namespace content {
using namespace kit;

void BuildPlayControls(eng::GameObject* hud) {
  auto* p = hud->AddComponent<PlayScreen>();
  // A blue button with the play arrow mirrored to point back, clear of the wallet bar's keys in the middle.
  eng::Button* back = PS_BIND(p, m_RetrunMain_Btn, IconButton, hud, "play", Btn::Blue, {130, 130}, {36, -40}, kTopLeft);
  if (eng::GameObject* icon = back->gameObject()->Find("Icon")) icon->transform().SetLocalEulerAngles({0, 180, 0});
  PS_BIND(p, m_Close_Btn, IconButton, hud, "lock", Btn::Gray, {100, 100}, {36, -190}, kTopLeft)
      ->gameObject()
      ->SetActive(false);
}

}  // namespace content
