// Scene load: a generated scene of 1,000 nested objects, each with two registered components
// holding fields and references, parsed, built with SceneLoader::BuildScene, activated (Awake and
// OnEnable for every component) and unloaded again, against nlohmann::json::parse of the same text
// alone. Items are objects.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneLoader.h"

namespace bench_scene {

struct Mover : zv::Behaviour {
  float Speed = 1;
  glm::vec3 Offset{0.0f};
  std::string Label;
  zv::Ref<zv::GameObject> Target;
};

struct Link : zv::Behaviour {
  int Count = 0;
  std::vector<int> Numbers;
  zv::Ref<Mover> Peer;
};

}  // namespace bench_scene

using bench_scene::Link;
using bench_scene::Mover;
ZV_REGISTER_COMPONENT(Mover, "BenchMover", field("Speed", &Mover::Speed),
                      field("Offset", &Mover::Offset), field("Label", &Mover::Label),
                      field("Target", &Mover::Target));
ZV_REGISTER_COMPONENT(Link, "BenchLink", field("Count", &Link::Count),
                      field("Numbers", &Link::Numbers), field("Peer", &Link::Peer));

namespace {

using Json = nlohmann::json;

constexpr int kRoots = 10, kChildren = 9, kGrandchildren = 10;  // 10 + 90 + 900 objects
constexpr int kObjects = kRoots + kRoots * kChildren + kRoots * kChildren * kGrandchildren;

// An object whose Mover targets `target` and whose Link points at the Mover on `peer`.
Json Node(const std::string& name, const std::string& target, const std::string& peer, int i) {
  return {{"name", name},
          {"position", {i, 0, -i}},
          {"components",
           {{{"type", "BenchMover"},
             {"Speed", 0.5 * i},
             {"Offset", {1, 2, 3}},
             {"Label", "node " + std::to_string(i)},
             {"Target", {{"ref", target}}}},
            {{"type", "BenchLink"},
             {"Count", i},
             {"Numbers", {i, i + 1, i + 2}},
             {"Peer", {{"ref", peer}}}}}}};
}

std::string SceneText() {
  Json objects = Json::array();
  int i = 0;
  for (int r = 0; r < kRoots; ++r) {
    const std::string root = "Root" + std::to_string(r);
    Json rootNode = Node(root, root, "Root0", i++);
    for (int c = 0; c < kChildren; ++c) {
      const std::string child = root + "/Child" + std::to_string(c);
      Json childNode = Node("Child" + std::to_string(c), root, root, i++);
      for (int g = 0; g < kGrandchildren; ++g) {
        childNode["children"].push_back(Node("Leaf" + std::to_string(g), child, child, i++));
      }
      rootNode["children"].push_back(std::move(childNode));
    }
    objects.push_back(std::move(rootNode));
  }
  return Json{{"scene", "Bench"}, {"objects", objects}}.dump();
}

void BM_SceneLoad_BuildActivateUnload(benchmark::State& state) {
  zv::log::SetStdoutEnabled(false);
  const std::string text = SceneText();
  zv::World world;
  zv::ContentFolder content("/nonexistent");
  zv::AssetDatabase assets(content);
  zv::SceneLoader loader(world, content, assets);
  for (auto _ : state) {
    zv::ContentErrors errors;
    zv::Scene* scene = loader.BuildScene("Bench", Json::parse(text), errors);
    if (!scene) {
      state.SkipWithError(errors.empty() ? "no scene" : errors.front().ToString().c_str());
      break;
    }
    world.ActivateScene(scene);
    world.UnloadScene(scene);
    state.PauseTiming();
    world.Step(1.0 / 60.0);  // lets the world drop the unloaded components' pending starts
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_SceneLoad_JsonParseOnly(benchmark::State& state) {
  const std::string text = SceneText();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
  state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_SceneLoad_BuildActivateUnload)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_SceneLoad_JsonParseOnly)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace
