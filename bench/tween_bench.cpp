// Cost of one frame's Tweens::Update with many running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kFrame = 1.f / 60;

// Endless back-and-forth value tweens of plain floats.
void BM_TweenUpdateValues(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(n);
  for (int i = 0; i < n; ++i) {
    float* v = &values[i];
    eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + 0.001f * i)
        .SetEase(eng::Ease::InOutQuad)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) {
    eng::Tweens::Update(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  eng::Tweens::KillAll();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdateValues)->Arg(1000);

// Endless moves of scene objects (world positions under a parent, linked to the objects' lives).
void BM_TweenUpdateTransforms(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  eng::Time::Reset();
  eng::Scene scene;
  eng::GameObject* root = eng::GameObject::Create("Field");
  root->transform().SetLocalPosition({1, 2, 0});
  for (int i = 0; i < n; ++i) {
    eng::GameObject* o = eng::GameObject::Create("Block", root);
    eng::Tweens::DOMove(o->transform(), {static_cast<float>(i % 30), 5, 0}, 1.f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) eng::Tweens::Update(kFrame);
  eng::Tweens::KillAll();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdateTransforms)->Arg(1000);

// Endless sequences of four children with callbacks, like the hand prompts.
void BM_TweenUpdateSequences(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(n);
  int calls = 0;
  for (int i = 0; i < n; ++i) {
    float* v = &values[i];
    auto get = [v] { return *v; };
    auto set = [v](float x) { *v = x; };
    eng::Tweens::Sequence()
        .AppendCallback([&calls] { ++calls; })
        .Append(eng::Tweens::To(get, set, 1.f, 0.3f))
        .Append(eng::Tweens::To(get, set, 0.f, 0.3f))
        .Join(eng::Tweens::To(get, set, 2.f, 0.2f))
        .AppendInterval(0.1f)
        .Append(eng::Tweens::To(get, set, 3.f, 0.4f))
        .SetLoops(-1);
  }
  for (auto _ : state) eng::Tweens::Update(kFrame);
  benchmark::DoNotOptimize(calls);
  eng::Tweens::KillAll();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdateSequences)->Arg(250);

// Creating n short tweens and running them to completion (a burst of pickups).
void BM_TweenCreateAndFinish(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      float* v = &values[i];
      eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.1f);
    }
    for (int f = 0; f < 7; ++f) eng::Tweens::Update(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenCreateAndFinish)->Arg(1000);

}  // namespace
