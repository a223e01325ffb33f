// The yardstick of the game's start-up: the least an SDL program that shows a picture with GL does
// before its first frame is on screen. It opens a window of the game's size on the same video driver,
// makes the same renderer the game makes (OpenGL first), clears it to the game's backdrop colour,
// draws one small picture on it (so that GL readies its textured drawing, as any first frame needs),
// presents it, waits for GL to finish (a one-pixel read-back, as the game does), and says how long
// after the process started that was, the way the game says it (PIXELSHOT_FIRST_FRAME_REPORT):
//   first frame presented N ms after the process started (opengl renderer)
// tools/perf_table.sh times it beside the game's start-up.
#include <SDL.h>

#include <cstdio>

#include "platform/core/process_clock.h"

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "trivial window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "trivial window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    std::fprintf(stderr, "trivial window: %s\n", SDL_GetError());
    return 1;
  }
  // A 16 x 16 picture of two colours, drawn over the middle of the window with alpha blending.
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 16, 16);
  if (picture) {
    uint32_t pixels[16 * 16];
    for (int i = 0; i < 16 * 16; ++i) pixels[i] = ((i / 16 + i % 16) % 2) ? 0xff40c0ffu : 0x80ffffffu;
    SDL_UpdateTexture(picture, nullptr, pixels, 16 * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderDrawColor(renderer, 24, 28, 44, 255);
  SDL_RenderClear(renderer);
  SDL_Rect middle{170, 380, 200, 200};
  if (picture) SDL_RenderCopy(renderer, picture, nullptr, &middle);
  SDL_RenderPresent(renderer);
  SDL_Rect one{0, 0, 1, 1};
  uint32_t px = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
  SDL_RendererInfo info;
  const char* name = SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
  std::fprintf(stderr, "first frame presented %.0f ms after the process started (%s renderer)\n",
               eng::MillisSinceProcessStart(), name);
  if (picture) SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
