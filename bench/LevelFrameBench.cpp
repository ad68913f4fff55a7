// Headless frames of the shipped classroom: World::Step at 60 frames a second once the level has
// settled, against the frame loop of an empty world in the same run. Items are frames; target:
// 20,000 frames a second. The level also reports its heap allocations: "allocs/600 frames" over
// 600 steady frames before timing and "allocs/frame" over the timed ones, both held at 0.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "AllocationCounter.h"
#include "ShippedWorld.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
// Frames the level plays before it counts as settled: its start, the opening camera blends and the
// first objectives shown (30 s).
constexpr int kSettleFrames = 1800;
constexpr int kCountedFrames = 600;

// What the level's physics step works through once settled: the pairs the broadphase keeps and
// the contact manifolds Bullet tests them in.
void CountPhysics(benchmark::State& state, zv::World& world) {
  btDiscreteDynamicsWorld& physics = zv::PhysicsWorld::Of(world).bulletWorld();
  state.counters["physics pairs"] = physics.getPairCache()->getNumOverlappingPairs();
  state.counters["manifolds"] = physics.getDispatcher()->getNumManifolds();
}

void BM_LevelFrame_Classroom(benchmark::State& state) {
  bench::ShippedWorld game;
  if (!game.ready()) {
    state.SkipWithError(game.problem().c_str());
    return;
  }
  zv::World& world = game.world();
  if (!game.scenes().LoadSceneNow("Classroom")) {
    state.SkipWithError("the classroom does not load");
    return;
  }
  for (int i = 0; i < kSettleFrames; ++i) world.Step(kDt);
  const bench::AllocationCounter counted;
  for (int i = 0; i < kCountedFrames; ++i) world.Step(kDt);
  state.counters["allocs/600 frames"] = static_cast<double>(counted.Count());
  const bench::AllocationCounter allocations;
  for (auto _ : state) world.Step(kDt);
  state.counters["allocs/frame"] = allocations.PerIteration(state);
  CountPhysics(state, world);
  state.SetItemsProcessed(state.iterations());
}

void BM_LevelFrame_EmptyWorld(benchmark::State& state) {
  zv::log::SetStdoutEnabled(false);
  zv::World world;
  for (int i = 0; i < kSettleFrames; ++i) world.Step(kDt);
  for (auto _ : state) world.Step(kDt);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LevelFrame_Classroom)->MinTime(0.5);
BENCHMARK(BM_LevelFrame_EmptyWorld)->MinTime(0.5);

}  // namespace
