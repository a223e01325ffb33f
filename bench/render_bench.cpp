// Drawing a busy frame offscreen: the largest picture (32 x 32 = 1024 blocks), 300 projectiles and
// 200 debris pieces over the backdrop, optionally with the HUD on top. Each iteration draws the
// frame, presents it and waits for the GPU to finish (a one-pixel read-back), so the time is what a
// frame really costs on this machine's GL (Mesa's software llvmpipe here).
//
// PIXELSHOT_BENCH_WINDOW=1 draws into a real 540 x 960 window on the display instead (an X server,
// Xvfb for one), without vsync, so presenting includes handing the picture to the server.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "bench/step_times.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/renderer2d.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "platform/window/window.h"

using namespace eng;

namespace {

bool InWindow() {
  const char* v = std::getenv("PIXELSHOT_BENCH_WINDOW");
  return v && *v && std::string(v) != "0";
}

bool OpenOffscreen() {
  static bool ok = [] {
    WindowConfig cfg;
    cfg.headless = !InWindow();
    cfg.vsync = false;  // the time of the drawing, not of the display's refresh
    if (!Window::Open(cfg)) return false;
    Graphics::Attach(Window::sdlRenderer());
    return true;
  }();
  return ok;
}

std::string Where() { return Window::rendererName() + (InWindow() ? ", window" : ", offscreen"); }

struct BusyField {
  Scene scene;
  std::vector<Transform*> moving;
  explicit BusyField(bool hud) {
    Time::Reset();
    Random::Seed(11);
    UISystem::Install(scene);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 6.5f;

    auto add = [&](const char* name, std::shared_ptr<Sprite> s, Vec3 pos, float angle, float scale, Color c,
                   int order) {
      GameObject* o = GameObject::Create(name);
      o->transform().SetPosition(pos);
      o->transform().SetLocalEulerAngles({0, 0, angle});
      o->transform().SetLocalScale(scale);
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = std::move(s);
      r->color = c;
      r->sortingOrder = order;
      return o;
    };
    auto backdrop = StyleKit::Backdrop();
    add("Backdrop", backdrop, {0, 0, 5}, 0, 13.f / (backdrop ? backdrop->WorldSize().y : 1.f), Color::White(), -100);
    auto block = Resources::LoadSprite("Sprites/block");
    float bs = block ? 0.15f / block->WorldSize().x : 1.f;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        add("Block", block, {(x - 15.5f) * 0.15f, (y - 15.5f) * 0.15f + 1.f, 0}, 0, bs,
            {Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), 1}, 0);
    // Two kinds of projectile, as when a weapon and its special shots are out at once.
    auto bullet = Resources::LoadSprite("Sprites/bullet"), arrow = Resources::LoadSprite("Sprites/arrow");
    for (int i = 0; i < 300; ++i) {
      auto& s = i < 200 ? bullet : arrow;
      float k = s ? 0.25f / s->WorldSize().y : 1.f;
      moving.push_back(&add("Shot", s, {Random::Range(-3.f, 3.f), Random::Range(-5.f, 5.f), 0},
                            Random::Range(0.f, 360.f), k, Color::White(), 10)
                            ->transform());
    }
    for (int i = 0; i < 200; ++i)
      moving.push_back(&add("Debris", block, {Random::Range(-3.f, 3.f), Random::Range(-5.f, 5.f), 0},
                            Random::Range(0.f, 360.f), bs * 0.6f,
                            {Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), 1}, 5)
                            ->transform());
    if (hud) {
      GameObject* canvas = Canvas::Create("Canvas")->gameObject();
      StyleKit::MakePanel(canvas, "Top", {1040, 180}, {0, -20}, {0.5f, 1}, true);
      StyleKit::MakeText(canvas, "Level", "LEVEL 12", 64, palette::White, {600, 90}, {0, -60}, {0.5f, 1},
                         TextAnchor::MiddleCenter, true);
      StyleKit::MakeBar(canvas, "Progress", {700, 44}, {0, -140}, {0.5f, 1})->SetValue(0.4f);
      StyleKit::MakeText(canvas, "Gold", "1,250 \xF0\x9F\x92\xB0", 56, palette::Gold, {400, 80}, {40, -40}, {0, 1},
                         TextAnchor::MiddleLeft, true);
      StyleKit::MakeButton(canvas, "Arsenal_Btn", "Arsenal", StyleKit::ButtonColor::Orange, {300, 140}, {-40, 60},
                           {1, 0});
    }
    scene.Frame(1.f / 60);
  }
  void Step() {
    for (Transform* t : moving) {
      Vec3 p = t->position();
      p.y += 0.05f;
      if (p.y > 5) p.y -= 10;
      t->SetPosition(p);
    }
  }
};

void Sync() {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t px;
  SDL_RenderReadPixels(Graphics::renderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
}

void RenderFrame(benchmark::State& state, bool hud) {
  if (!OpenOffscreen()) {
    state.SkipWithError("no offscreen video");
    return;
  }
  BusyField f(hud);
  // PIXELSHOT_BENCH_SHOT=DIR saves the frame being timed, to look at.
  if (const char* dir = std::getenv("PIXELSHOT_BENCH_SHOT"))
    FrameRenderer::Screenshot(std::string(dir) + (hud ? "/render_bench_hud.png" : "/render_bench.png"));
  bench::StepTimes times;
  for (auto _ : state) {
    times.Start();
    f.Step();
    FrameRenderer::Draw();
    FrameRenderer::Present();
    Sync();
    times.Stop();
  }
  if (InWindow()) Window::PumpEvents();  // the server's events for the window, after the timing
  times.Report(state);
  state.counters["draw_calls"] = FrameRenderer::lastStats().drawCalls;
  state.counters["triangles"] = FrameRenderer::lastStats().triangles;
  state.SetLabel(Where());
}

void BM_RenderBusyFrame(benchmark::State& state) { RenderFrame(state, false); }
void BM_RenderBusyFrameWithHud(benchmark::State& state) { RenderFrame(state, true); }

// The window's way of drawing: the frame is recorded and sent only when it differs from the last one
// sent. `moving` 1: everything moves every frame (the recording's cost on top of drawing); 0: nothing
// changes, as on an idle menu, and after the first frame nothing may be drawn at all.
void BM_RenderIfChanged(benchmark::State& state) {
  if (!OpenOffscreen()) {
    state.SkipWithError("no offscreen video");
    return;
  }
  const bool moving = state.range(0) != 0;
  BusyField f(true);
  FrameRenderer::DrawIfChanged(true);
  int64_t drawn = 0;
  for (auto _ : state) {
    if (moving) f.Step();
    if (FrameRenderer::DrawIfChanged(false)) {
      ++drawn;
      FrameRenderer::Present();
      Sync();
    }
  }
  if (!moving && drawn > 0) state.SkipWithError("an unchanged frame was drawn again");
  if (moving && drawn != state.iterations()) state.SkipWithError("a changed frame was not drawn");
  state.counters["drawn"] = benchmark::Counter(double(drawn), benchmark::Counter::kAvgIterations);
  state.SetLabel(Where());
}

}  // namespace

BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusyFrameWithHud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderIfChanged)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
