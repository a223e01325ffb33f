#pragma once
// Screenshots of screens for people to look at: an offscreen window, the style kit, a 540 x 960
// drawable, and pictures saved to $PIXELSHOT_SHOT_DIR (else the test's temporary folder).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/style_kit.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

namespace stest {

inline std::string ShotDir() {
  std::string d = std::getenv("PIXELSHOT_SHOT_DIR") ? std::getenv("PIXELSHOT_SHOT_DIR") : ::testing::TempDir();
  std::filesystem::create_directories(d);
  return d;
}

// Distinct colours in a coarse sample of the picture (a blank or backdrop-only frame has few).
inline int ColourCount(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  std::set<uint32_t> seen;
  for (int y = 0; y < s->h; y += 6)
    for (int x = 0; x < s->w; x += 6) {
      const uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  SDL_FreeSurface(s);
  return static_cast<int>(seen.size());
}

// A screen fixture `Base` that draws: skipped where no offscreen window can be opened.
template <class Base>
class PicturesOf : public Base {
 protected:
  void SetUp() override {
    if (!eng::Window::IsOpen()) {
      eng::WindowConfig cfg;
      cfg.headless = true;
      if (!eng::Window::Open(cfg)) GTEST_SKIP() << "no offscreen window here";
      eng::Graphics::Attach(eng::Window::sdlRenderer());
    }
    eng::StyleKit::Load();
    Base::SetUp();
    eng::Screen::SetDrawableSize(540, 960);
  }
  // Saves the frame as NAME.png and returns its file; with `checkFilled`, a frame of fewer than 40
  // colours (blank, or only the backdrop) fails the test.
  std::string Shot(const std::string& name, bool checkFilled = true) {
    std::string file = ShotDir() + "/" + name + ".png";
    std::string err;
    EXPECT_TRUE(eng::FrameRenderer::Screenshot(file, &err)) << err;
    if (checkFilled) {
      EXPECT_GT(ColourCount(file), 40) << name << " looks empty";
    }
    return file;
  }
};

}  // namespace stest
