#pragma once
// Events as the window hands them to the game (eng::Window::HandleEvent), for the screen tests.
#include <SDL.h>

#include "platform/window/window.h"

namespace stest {

inline void Key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  eng::Window::HandleEvent(e);
}

// A finger (id 1) at a point given in shares of the window, going down, moving or lifting.
inline void Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = 1;
  eng::Window::HandleEvent(e);
}

}  // namespace stest
