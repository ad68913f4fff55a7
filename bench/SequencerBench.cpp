// Sequencer: one evaluated frame of a director playing a 20-track timeline (each track a light
// with two cross-fading clips, so every frame blends two weighted inputs per track and checks the
// markers), against writing the same 20 lights' colour and intensity directly. Items are tracks
// (lights). The subject also reports its heap allocations per frame ("allocs/frame"), which must
// be 0: the graph keeps every buffer it needs from when it was built.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Light.h"
#include "platform/sequencer/CutscenePlayer.h"
#include "platform/sequencer/TimelineAsset.h"

namespace {

constexpr int kTracks = 20;

// Reading the generated timeline: it has no references or assets, and no errors.
class BenchReadContext : public zv::ReadContext {
 public:
  void Error(const std::string& path, const std::string& message) override {
    zv::log::Error("bench timeline: " + path + ": " + message);
    std::abort();
  }
  void ResolveRef(const std::string&, const std::string&, const std::string&, zv::RefPicker,
                  std::function<void(zv::Object*)>) override {}
  std::shared_ptr<const zv::Asset> LoadAsset(const std::string&, const std::string&) override {
    return nullptr;
  }
  bool CheckPrefab(const std::string&, const std::string&) override { return false; }
  const zv::ProjectSettings& Project() const override { return project_; }

 private:
  zv::ProjectSettings project_;
};

std::shared_ptr<zv::TimelineAsset> Timeline() {
  nlohmann::json tracks = nlohmann::json::array();
  for (int i = 0; i < kTracks; ++i) {
    tracks.push_back(
        {{"name", "L" + std::to_string(i)},
         {"kind", "LightTrack"},
         {"clips",
          {{{"start", 0}, {"duration", 6}, {"color", {1, 0, 0, 1}}, {"intensity", 2}},
           {{"start", 4}, {"duration", 6}, {"color", {0, 0, 1, 1}}, {"intensity", 0.5}}}}});
  }
  tracks.push_back(
      {{"name", "Signals"}, {"kind", "Signal"}, {"markers", {{{"time", 3}, {"signal", "A"}}}}});
  BenchReadContext ctx;
  return zv::TimelineAsset::Parse({{"type", "Timeline"}, {"tracks", tracks}}, ctx);
}

struct Rig {
  zv::World world;
  std::vector<zv::Light*> lights;
  zv::CutscenePlayer* director = nullptr;

  Rig() {
    zv::log::SetStdoutEnabled(false);
    for (int i = 0; i < kTracks; ++i) {
      lights.push_back(world.CreateGameObject("Light")->AddComponent<zv::Light>());
    }
    director = world.CreateGameObject("Director")->AddComponent<zv::CutscenePlayer>();
    director->asset = Timeline();
    for (int i = 0; i < kTracks; ++i) {
      director->SetGenericBinding("L" + std::to_string(i), lights[static_cast<size_t>(i)]);
    }
    director->Evaluate();  // builds the graph
  }
};

// Times inside the overlap of the two clips, so both inputs of every track have weight.
double FrameTime(long long frame) {
  return 4.0 + static_cast<double>(frame % 100) * 0.02;
}

void BM_Sequencer_Evaluate20Tracks(benchmark::State& state) {
  const bench::AllocationCounter building;
  Rig rig;
  // Shows the counter counts: building the world and the graph allocates plenty.
  state.counters["allocs/build"] = static_cast<double>(building.Count());
  long long frame = 0;
  const bench::AllocationCounter allocations;
  for (auto _ : state) {
    rig.director->SetTime(FrameTime(frame++));
    rig.director->Evaluate();
    benchmark::DoNotOptimize(rig.lights.back()->intensity);
  }
  state.counters["allocs/frame"] = allocations.PerIteration(state);
  state.SetItemsProcessed(state.iterations() * kTracks);
}

void BM_Sequencer_DirectFieldWrites(benchmark::State& state) {
  Rig rig;
  long long frame = 0;
  for (auto _ : state) {
    const auto w = static_cast<float>((FrameTime(frame++) - 4.0) / 2.0);
    for (zv::Light* light : rig.lights) {
      light->color = glm::vec4(1, 0, 0, 1) * (1 - w) + glm::vec4(0, 0, 1, 1) * w;
      light->intensity = 2.0f * (1 - w) + 0.5f * w;
    }
    benchmark::DoNotOptimize(rig.lights.back()->intensity);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTracks);
}

}  // namespace

BENCHMARK(BM_Sequencer_Evaluate20Tracks)->MinTime(0.2);
BENCHMARK(BM_Sequencer_DirectFieldWrites)->MinTime(0.2);
