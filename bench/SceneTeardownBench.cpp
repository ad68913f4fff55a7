// Scene teardown: a scene of N root objects (N = 1,000..100,000, no components besides their
// transforms) unloaded at once, against making and freeing N plain heap objects of the same size.
// Items are objects; the rate must not fall as N grows (it did: every root searched the whole
// list of roots on its way out).

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace {

void BM_SceneTeardown_FlatRoots(benchmark::State& state) {
  zv::log::SetStdoutEnabled(false);
  zv::World world;
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    zv::Scene* scene = world.CreateScene("Flat");
    for (int i = 0; i < count; ++i) world.CreateGameObject("Object", scene);
    world.ActivateScene(scene);
    state.ResumeTiming();
    world.UnloadScene(scene);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

struct Plain {
  char bytes[sizeof(zv::GameObject)];
};

void BM_SceneTeardown_PlainObjects(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<Plain>> objects;
    for (size_t i = 0; i < count; ++i) objects.push_back(std::make_unique<Plain>());
    state.ResumeTiming();
    while (!objects.empty()) objects.pop_back();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}

BENCHMARK(BM_SceneTeardown_FlatRoots)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneTeardown_PlainObjects)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
