// A whole shipped level played headless: the runner loads the classroom and its controller scene
// and plays level 1 (three questions answered by touch, the award cut-scene, the mission-complete
// panel) from its end-to-end script, every frame of the game at the fixed 1/60 s, as fast as the
// CPU allows. The baseline in the same run is the world's frame loop over one empty scene. Items are
// frames, so items_per_second is frames per second of wall time.

#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "app/TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr double kLevelSeconds = 48.0;  // to the mission-complete panel
const std::string kContent = ZV_CONTENT_DIR;
const std::string kTests = kContent + "/../tests/e2e";

void BM_WholeLevel_QuestionsToTheAward(benchmark::State& state) {
  zv::log::SetStdoutEnabled(false);
  for (auto _ : state) {
    app::TempFolder data("zelvora-bench-");
    app::RunOptions options;
    options.content = kContent;
    options.dataDir = data.path();
    options.platform = kTests + "/loopback.platform.json";  // no service leaves the machine
    options.scene = "Classroom";
    options.script = kTests + "/scripts/level1_questions.script.json";
    options.seconds = kLevelSeconds;
    options.dt = kDt;
    std::ostringstream err;
    const int code = app::Runner(options, err).Run();
    if (code != 0) {
      state.SkipWithError(("the level did not run: " + err.str()).c_str());
      break;
    }
  }
  zv::log::SetStdoutEnabled(true);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLevelSeconds / kDt));
}
BENCHMARK(BM_WholeLevel_QuestionsToTheAward)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeLevel_EmptySceneBaseline(benchmark::State& state) {
  zv::World world;
  world.ActivateScene(world.CreateScene("Empty"));
  for (auto _ : state) world.Step(kDt);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeLevel_EmptySceneBaseline);

}  // namespace
