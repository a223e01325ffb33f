// Physics worst cases: a full field of static blocks with many projectiles crossing it.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include "bench/alloc_count.h"
#include "bench/hand_engine.h"
#include "bench/step_times.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

// The steps below are functions of their own, never inlined, so that an instruction count can take
// in one step and everything it calls (tools/perf_table.sh runs callgrind with --toggle-collect on
// them); `g_steps` counts every call of every run of the benchmark, the count callgrind's total is
// divided by.
long long g_steps = 0;

// Counts what the projectiles meet and leave, so the step is seen to do the work it is timed for (and
// delivers the exits as well as the enters, as the plain engine below does).
class HitCounter : public Component {
  ENG_COMPONENT(HitCounter)
 public:
  static inline long long enters = 0, exits = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

// 32 x 32 blocks at 0.15 pitch (the largest picture), and `shots` small trigger projectiles flying
// through it at 10 units per second in random directions, wrapping round when they leave the field.
struct Field {
  Scene scene;
  std::vector<Rigidbody2D*> shots;
  explicit Field(int count) {
    Time::Reset();
    Random::Seed(7);
    int enemy = Layers::NameToLayer("Enemy");
    int bullet = Layers::NameToLayer("Bullet");
    Layers::SetCollision(bullet, bullet, false);
    scene.physics().SetGravity({0, 0});
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        GameObject* b = GameObject::Create("Block");
        b->SetLayer(enemy);
        b->transform().SetPosition({(x - 15.5f) * 0.15f, (y - 15.5f) * 0.15f, 0});
        b->AddComponent<BoxCollider2D>()->SetSize({0.15f, 0.15f});
      }
    for (int i = 0; i < count; ++i) {
      GameObject* s = GameObject::Create("Shot");
      s->SetLayer(bullet);
      s->transform().SetPosition({Random::Range(-2.4f, 2.4f), Random::Range(-2.4f, 2.4f), 0});
      auto* rb = s->AddComponent<Rigidbody2D>();
      rb->SetGravityScale(0);
      auto* c = s->AddComponent<CircleCollider2D>();
      c->SetRadius(0.05f);
      c->SetIsTrigger(true);
      s->AddComponent<HitCounter>();
      float a = Random::Range(0.f, 6.2831853f);
      rb->SetVelocity({10 * std::cos(a), 10 * std::sin(a)});
      shots.push_back(rb);
    }
    scene.physics().Step(Time::kFixedDeltaTime);
    scene.physics().DeliverContacts();
  }
  void Wrap() {
    for (auto* rb : shots) {
      Vec3 p = rb->transform().position();
      if (std::fabs(p.x) > 2.6f || std::fabs(p.y) > 2.6f) {
        rb->transform().SetPosition({-p.x * 0.95f, -p.y * 0.95f, 0});
        rb->ResetSweep();
      }
    }
  }
};

[[gnu::noinline]] void FieldStep(Field& f) {
  ++g_steps;
  f.scene.physics().Step(Time::kFixedDeltaTime);
  f.scene.physics().DeliverContacts();
  f.Wrap();
}

void BM_FixedStep_Field(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)));
  bench::StepTimes times;
  HitCounter::enters = HitCounter::exits = 0;
  uint64_t allocs0 = bench::Allocations();
  for (auto _ : state) {
    times.Start();
    FieldStep(f);
    times.Stop();
  }
  if (HitCounter::enters == 0) state.SkipWithError("the projectiles met no block: nothing was measured");
  uint64_t allocs = bench::Allocations() - allocs0;
  times.Report(state);
  auto st = f.scene.physics().Stats();
  // Heap allocations per step (the benchmark's own per-step work makes none).
  state.counters["allocs"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
  // Trigger enters delivered to the projectiles per step (the blocks they crossed).
  state.counters["enters"] = benchmark::Counter(double(HitCounter::enters), benchmark::Counter::kAvgIterations);
  state.counters["exits"] = benchmark::Counter(double(HitCounter::exits), benchmark::Counter::kAvgIterations);
  state.counters["box2d_contacts"] = st.contacts;
  state.counters["candidates"] = st.sweepCandidates;
  state.counters["box2d_us"] = st.stepMicros;
  state.counters["sweep_us"] = st.sweepMicros;
  state.counters["calls"] = double(g_steps);
}
BENCHMARK(BM_FixedStep_Field)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same field in the plain engine of bench/hand_engine.h: the same blocks, the same projectiles
// (the same draws of the random source), the same wrap. What the game's step is held to.
struct HandField : bench::HandListener {
  long long enters = 0, exits = 0;
  bench::HandEngine engine{{-2.6f, -2.6f, 2.6f, 2.6f}, 0.3f, this};
  explicit HandField(int count) {
    Random::Seed(7);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) engine.AddBox({(x - 15.5f) * 0.15f, (y - 15.5f) * 0.15f}, {0.075f, 0.075f});
    for (int i = 0; i < count; ++i) {
      Vec2 at{Random::Range(-2.4f, 2.4f), Random::Range(-2.4f, 2.4f)};
      float a = Random::Range(0.f, 6.2831853f);
      engine.AddCircle(at, {10 * std::cos(a), 10 * std::sin(a)}, 0.05f);
    }
    engine.Step(Time::kFixedDeltaTime);
  }
  void OnEnter(int, int) override { ++enters; }
  void OnExit(int, int) override { ++exits; }
  void Wrap() {
    for (int i = 0; i < engine.Circles(); ++i) {
      Vec2 p = engine.Position(i);
      if (std::fabs(p.x) > 2.6f || std::fabs(p.y) > 2.6f) engine.Place(i, {-p.x * 0.95f, -p.y * 0.95f});
    }
  }
};

[[gnu::noinline]] void HandStep(HandField& f) {
  ++g_steps;
  f.engine.Step(Time::kFixedDeltaTime);
  f.Wrap();
}

void BM_FixedStep_HandWritten(benchmark::State& state) {
  HandField f(static_cast<int>(state.range(0)));
  bench::StepTimes times;
  f.enters = f.exits = 0;
  for (auto _ : state) {
    times.Start();
    HandStep(f);
    times.Stop();
  }
  if (f.enters == 0) state.SkipWithError("the projectiles met no block: nothing was measured");
  times.Report(state);
  state.counters["enters"] = benchmark::Counter(double(f.enters), benchmark::Counter::kAvgIterations);
  state.counters["exits"] = benchmark::Counter(double(f.exits), benchmark::Counter::kAvgIterations);
  state.counters["calls"] = double(g_steps);
}
BENCHMARK(BM_FixedStep_HandWritten)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void NaiveStep(b2World& world, const std::vector<b2Body*>& shots) {
  ++g_steps;
  world.Step(0.02f, 8, 3);
  for (b2Body* b : shots) {
    b2Vec2 p = b->GetPosition();
    if (std::fabs(p.x) > 2.6f || std::fabs(p.y) > 2.6f) b->SetTransform(-0.95f * p, 0);
  }
}

// The set-up a straightforward port would use: Box2D's own sensor contacts at world scale.
void BM_FixedStep_NaiveBox2D(benchmark::State& state) {
  b2World world({0, 0});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      b2BodyDef d;
      d.position.Set((x - 15.5f) * 0.15f, (y - 15.5f) * 0.15f);
      b2Body* b = world.CreateBody(&d);
      b2PolygonShape s;
      s.SetAsBox(0.075f, 0.075f);
      b->CreateFixture(&s, 0);
    }
  Random::Seed(7);
  std::vector<b2Body*> shots;
  for (int i = 0; i < state.range(0); ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.gravityScale = 0;
    d.position.Set(Random::Range(-2.4f, 2.4f), Random::Range(-2.4f, 2.4f));
    float a = Random::Range(0.f, 6.2831853f);
    d.linearVelocity.Set(10 * std::cos(a), 10 * std::sin(a));
    b2Body* b = world.CreateBody(&d);
    b2CircleShape c;
    c.m_radius = 0.05f;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.isSensor = true;
    fd.density = 1;
    b->CreateFixture(&fd);
    shots.push_back(b);
  }
  for (auto _ : state) NaiveStep(world, shots);
  state.counters["contacts"] = world.GetContactCount();
  state.counters["calls"] = double(g_steps);
}
BENCHMARK(BM_FixedStep_NaiveBox2D)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same set-up's level build: `blocks` static boxes put into a Box2D world of their own, one
// body and one fixture each (the world is emptied between iterations, not timed).
void BM_BuildNaiveBox2D(benchmark::State& state) {
  int side = static_cast<int>(std::lround(std::sqrt(double(state.range(0)))));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    state.ResumeTiming();
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        b2BodyDef d;
        d.position.Set((x - side * 0.5f) * 0.3f, (y - side * 0.5f) * 0.3f);
        b2Body* b = world->CreateBody(&d);
        b2PolygonShape s;
        s.SetAsBox(0.15f, 0.15f);
        b->CreateFixture(&s, 0);
      }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["blocks"] = side * side;
}
BENCHMARK(BM_BuildNaiveBox2D)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
