// Routine resume: N behaviours each running a routine that awaits zv::NextFrame() in a loop,
// against N behaviours doing the same work in a virtual Update. Both step the same world, so the
// frame's fixed cost is in both; items are routine resumes or Update calls.

#include <benchmark/benchmark.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

struct RoutineTicker : zv::Behaviour {
  long long ticks = 0;
  zv::Routine EveryFrame() {
    for (;;) {
      co_await zv::NextFrame();
      ++ticks;
    }
  }
};

struct UpdateTicker : zv::Behaviour {
  long long ticks = 0;
  void Update() override { ++ticks; }
};

void BM_RoutineResume_NextFrameLoop(benchmark::State& state) {
  zv::log::SetStdoutEnabled(false);
  const int n = static_cast<int>(state.range(0));
  zv::World world;
  for (int i = 0; i < n; ++i) {
    auto* t = world.CreateGameObject("R")->AddComponent<RoutineTicker>();
    (void)t->StartRoutine(t->EveryFrame());
  }
  world.Step(kDt);
  for (auto _ : state) world.Step(kDt);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_RoutineResume_VirtualUpdate(benchmark::State& state) {
  zv::log::SetStdoutEnabled(false);
  const int n = static_cast<int>(state.range(0));
  zv::World world;
  for (int i = 0; i < n; ++i) world.CreateGameObject("U")->AddComponent<UpdateTicker>();
  world.Step(kDt);
  for (auto _ : state) world.Step(kDt);
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_RoutineResume_NextFrameLoop)->Arg(64)->Arg(1024)->MinTime(0.2);
BENCHMARK(BM_RoutineResume_VirtualUpdate)->Arg(64)->Arg(1024)->MinTime(0.2);

}  // namespace
