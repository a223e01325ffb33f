// The busy frame of the speed table, built the same way on the desktop (offscreen) and in the
// browser, so the two can be set side by side: the largest picture (32 x 32 = 1024 blocks, each a
// sprite with a static box collider) and 300 projectiles (sprites with trigger colliders on moving
// bodies, 10 units per second, wrapping round the field), over the backdrop. Each frame is the
// scene's frame (its physics steps and the contacts they deliver), the drawing, the present and a
// one-pixel read-back that waits for the GPU.
//
// Desktop: ps_frame_bench [FRAMES] prints one JSON line. Browser: frame_bench.html runs it on the
// page's animation frames and leaves the same object in window.pixelshotBench.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/render/renderer2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/style_kit.h"
#include "platform/window/window.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace eng;

namespace {

class Hits : public Component {
  ENG_COMPONENT(Hits)
 public:
  static inline long long enters = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};

struct Bench {
  std::unique_ptr<Scene> scene;
  std::vector<Transform*> shots;
  std::vector<double> times, sceneTimes;
  int frames = 0;
  int warmup = 30;

  void Build() {
    scene = std::make_unique<Scene>();
    Time::Reset();
    Random::Seed(11);
    int enemy = Layers::NameToLayer("Enemy"), bullet = Layers::NameToLayer("Bullet");
    Layers::SetCollision(bullet, bullet, false);
    scene->physics().SetGravity({0, 0});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 6.5f;
    auto sprite = [](GameObject* o, std::shared_ptr<Sprite> s, float scale, Color c, int order) {
      o->transform().SetLocalScale(scale);
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = std::move(s);
      r->color = c;
      r->sortingOrder = order;
    };
    auto backdrop = StyleKit::Backdrop();
    sprite(GameObject::Create("Backdrop"), backdrop, 13.f / (backdrop ? backdrop->WorldSize().y : 1.f), Color::White(),
           -100);
    auto block = Resources::LoadSprite("Sprites/block");
    float bs = block ? 0.15f / block->WorldSize().x : 1.f;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        GameObject* b = GameObject::Create("Block");
        b->SetLayer(enemy);
        b->transform().SetPosition({(x - 15.5f) * 0.15f, (y - 15.5f) * 0.15f, 0});
        sprite(b, block, bs, {Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), Random::Range(0.f, 1.f), 1}, 0);
        b->AddComponent<BoxCollider2D>()->SetSize({0.15f / bs, 0.15f / bs});
      }
    auto shot = Resources::LoadSprite("Sprites/bullet");
    float k = shot ? 0.25f / shot->WorldSize().y : 1.f;
    for (int i = 0; i < 300; ++i) {
      GameObject* s = GameObject::Create("Shot");
      s->SetLayer(bullet);
      s->transform().SetPosition({Random::Range(-2.4f, 2.4f), Random::Range(-2.4f, 2.4f), 0});
      sprite(s, shot, k, Color::White(), 10);
      auto* rb = s->AddComponent<Rigidbody2D>();
      rb->SetGravityScale(0);
      auto* c = s->AddComponent<CircleCollider2D>();
      c->SetRadius(0.05f / k);
      c->SetIsTrigger(true);
      s->AddComponent<Hits>();
      float a = Random::Range(0.f, 6.2831853f);
      rb->SetVelocity({10 * std::cos(a), 10 * std::sin(a)});
      shots.push_back(&s->transform());
    }
  }

  // One frame; false once enough have been timed.
  bool Frame(int count) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    scene->Frame(1.f / 60);
    Uint64 t1 = SDL_GetPerformanceCounter();
    for (Transform* t : shots) {
      Vec3 p = t->position();
      if (std::fabs(p.x) > 2.6f || std::fabs(p.y) > 2.6f) {
        t->SetPosition({-p.x * 0.95f, -p.y * 0.95f, 0});
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>()) rb->ResetSweep();
      }
    }
    FrameRenderer::Draw();
    FrameRenderer::Present();
    SDL_Rect one{0, 0, 1, 1};
    uint32_t px = 0;
    SDL_RenderReadPixels(Graphics::renderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    double ms = double(SDL_GetPerformanceCounter() - t0) * 1000.0 / double(SDL_GetPerformanceFrequency());
    double sceneMs = double(t1 - t0) * 1000.0 / double(SDL_GetPerformanceFrequency());
    if (++frames > warmup) {
      times.push_back(ms);
      sceneTimes.push_back(sceneMs);
    }
    return int(times.size()) < count;
  }

  static double At(std::vector<double> s, double q) {
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[std::min(s.size() - 1, size_t(q * double(s.size())))];
  }
  // The whole frame, and its scene part alone (physics, contacts, updates: no drawing).
  std::string Report() const {
    char line[320];
    Vec2 size = Window::windowSize();
    std::snprintf(line, sizeof line,
                  "{\"frames\":%zu,\"median_ms\":%.3f,\"p95_ms\":%.3f,\"scene_median_ms\":%.3f,\"enters\":%lld,"
                  "\"renderer\":\"%s\",\"size\":\"%dx%d\"}",
                  times.size(), At(times, 0.5), At(times, 0.95), At(sceneTimes, 0.5), Hits::enters,
                  Window::rendererName().c_str(), int(size.x), int(size.y));
    return line;
  }
};

Bench g_bench;
int g_count = 300;

#ifdef __EMSCRIPTEN__
void WebFrame() {
  if (!g_bench.Frame(g_count)) {
    std::string r = g_bench.Report();
    // clang-format off
    EM_ASM({ window.pixelshotBench = JSON.parse(UTF8ToString($0)); }, r.c_str());
    // clang-format on
    emscripten_cancel_main_loop();
  }
}
#endif
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_count = std::max(1, std::atoi(argv[1]));
  WindowConfig cfg;
#ifdef __EMSCRIPTEN__
  Resources::SetRoot("/assets");
#else
  cfg.headless = true;  // offscreen, as the desktop's speed table measures
  cfg.vsync = false;
  Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
#endif
  if (!Window::Open(cfg)) {
    std::fprintf(stderr, "frame bench: no window\n");
    return 1;
  }
  Graphics::Attach(Window::sdlRenderer());
  StyleKit::Load();
  g_bench.Build();
#ifdef __EMSCRIPTEN__
  emscripten_set_main_loop(WebFrame, 0, 1);
#else
  while (g_bench.Frame(g_count)) {
  }
  std::printf("%s\n", g_bench.Report().c_str());
#endif
  return 0;
}
