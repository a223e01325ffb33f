#pragma once
// A scene with the interface installed, on a 540 x 960 screen; the offscreen window only for the
// tests that draw.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

namespace ptest {

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ResetProcessState();
    scene = std::make_unique<eng::Scene>();
    eng::UISystem::Install(*scene);
  }
  void TearDown() override { scene.reset(); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }
  // Press and release at a screen point, a frame each.
  void Tap(eng::Vec2 screen) {
    eng::Input::InjectPress(screen);
    Frame();
    eng::Input::InjectRelease();
    Frame();
  }
  // A root canvas on the reference screen.
  eng::GameObject* Canvas(int order = 0) { return eng::Canvas::Create("Canvas", nullptr, order)->gameObject(); }
  // A child element placed by its centre, `pos` from the parent's centre (reference pixels).
  static eng::GameObject* Box(eng::GameObject* parent, const char* name, eng::Vec2 size, eng::Vec2 pos = {}) {
    eng::GameObject* o = eng::CreateUIObject(name, parent);
    o->GetComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    return o;
  }
  // Reference pixels (origin top-left) to screen pixels.
  static eng::Vec2 Ref(float x, float y) { return eng::UISpace::ReferenceToScreen({x, y}); }

 public:
  // The offscreen window for drawing tests; false (and the test should skip) when it cannot open.
  static bool OpenWindow() {
    if (!eng::Window::IsOpen()) {
      eng::WindowConfig cfg;
      cfg.headless = true;
      if (!eng::Window::Open(cfg)) return false;
      eng::Graphics::Attach(eng::Window::sdlRenderer());
    }
    eng::Screen::SetDrawableSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    return true;
  }

  // A w x h picture of one colour, `ppu` pixels per world unit.
  static std::shared_ptr<eng::Sprite> SolidSprite(int w, int h, uint8_t r, uint8_t g, uint8_t b, float ppu = 100) {
    auto t = std::make_shared<eng::Texture>();
    t->width = w;
    t->height = h;
    t->name = "test-solid";
    t->rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < t->rgba.size(); i += 4) {
      t->rgba[i] = r;
      t->rgba[i + 1] = g;
      t->rgba[i + 2] = b;
      t->rgba[i + 3] = 255;
    }
    auto s = std::make_shared<eng::Sprite>();
    s->texture = t;
    s->w = w;
    s->h = h;
    s->pixelsPerUnit = ppu;
    return s;
  }

  std::unique_ptr<eng::Scene> scene;
};

}  // namespace ptest
