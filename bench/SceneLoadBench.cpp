// Scene load, two pairs.
// The shipped level's start, as a run makes it: the classroom scene read, built (its prefabs
// instantiated, its assets loaded) and activated, then frames until the controller scene that it
// loads in the background is in and has run its first frame, its Starts included. Started again
// in the same process (the level played again), it finds its files parsed and its navigation
// tile built; the first start of a process parses and builds everything.
// Its baseline is nlohmann::json::parse of the same JSON files (both scenes, the prefabs and the
// JSON assets they name), read into memory beforehand. Items are level starts; target: at most
// 20 ms wall each.
// A generated scene of 1,000 nested objects, each with two registered components holding fields
// and references, parsed, built with SceneLoader::BuildScene, activated (Awake and OnEnable for
// every component) and unloaded again, against nlohmann::json::parse of the same text alone.
// Items are objects.

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "app/ServiceSetup.h"
#include "app/TempFolder.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/ParsedFileCache.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SystemServices.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SettingsStore.h"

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

const std::string kContent = ZV_CONTENT_DIR;
constexpr double kDt = 1.0 / 60.0;
constexpr int kMaxStartFrames = 600;  // the controller scene is in long before this

// A world set up as a run sets it up before its first scene: project, services, settings.
struct LevelWorld {
  app::TempFolder data{"zelvora-bench-"};
  std::unique_ptr<zv::World> world = std::make_unique<zv::World>();
  zv::SceneManager* scenes = nullptr;

  bool Prepare() {
    scenes = &world->AddSystem<zv::SceneManager>(*world, zv::ContentFolder(kContent));
    zv::ContentErrors errors;
    app::RunOptions options;
    options.content = kContent;
    options.dataDir = data.path();
    options.platform = kContent + "/../tests/e2e/loopback.platform.json";
    std::ostringstream err;
    if (!scenes->LoadProject(errors) || !app::ServiceSetup::Install(*world, options, err)) {
      return false;
    }
    zv::DataFolder::SetCurrent(*world, data.path());
    // As in a game installed before: its device id is made once, at the first start ever, and
    // that start's fsyncs are no part of starting a level.
    (void)zv::SystemServices::DeviceIdIn(data.path());
    world->SetService<zv::SettingsStore>(zv::SettingsStore::InMemory());
    return true;
  }

  // The classroom loaded and played until the controller scene has had its first frame.
  bool StartLevel() {
    if (!scenes->LoadSceneNow("Classroom")) return false;
    for (int i = 0; i < kMaxStartFrames; ++i) {
      world->Step(kDt);  // the frame that activates the controller also runs its Starts
      const zv::Scene* controller = world->FindScene("Controller");
      if (controller && controller->isLoaded()) return true;
    }
    return false;
  }
};

// The content files a level start reads as JSON: the scene files, then every prefab and JSON
// asset they name, followed through the prefabs and assets in turn.
void NamedFiles(const Json& j, std::vector<std::string>& queue) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      if (value.is_string() && key == "prefab") {
        queue.push_back(zv::ContentFolder::PrefabFile(value.get<std::string>()));
      } else if (value.is_string() && key == "asset" &&
                 value.get<std::string>().ends_with(".json")) {
        queue.push_back(zv::ContentFolder::AssetFile(value.get<std::string>()));
      } else {
        NamedFiles(value, queue);
      }
    }
  } else if (j.is_array()) {
    for (const Json& item : j) NamedFiles(item, queue);
  }
}

std::vector<std::string> LevelJsonFiles(const zv::ContentFolder& content) {
  std::vector<std::string> queue = {zv::ContentFolder::SceneFile("Classroom"),
                                    zv::ContentFolder::SceneFile("Controller")};
  std::set<std::string> seen;
  std::vector<std::string> files;
  while (!queue.empty()) {
    const std::string file = queue.back();
    queue.pop_back();
    if (!seen.insert(file).second) continue;
    zv::ContentErrors errors;
    if (const auto doc = content.ReadJson(file, errors)) {
      files.push_back(file);
      NamedFiles(*doc, queue);
    }
  }
  return files;
}

// A level start; `first` makes each one the process's first: nothing parsed or built before.
void LevelStarts(benchmark::State& state, bool first) {
  zv::log::SetStdoutEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    if (first) {
      zv::ParsedFileCache::Process().Clear();
      zv::NavMeshBuilder::ForgetBuilt();
    }
    auto level = std::make_unique<LevelWorld>();
    if (!level->Prepare()) {
      state.SkipWithError("the shipped content does not load");
      break;
    }
    state.ResumeTiming();
    if (!level->StartLevel()) {
      state.SkipWithError("the classroom level does not start");
      break;
    }
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SceneLoad_ClassroomLevelStart(benchmark::State& state) {
  LevelStarts(state, false);
}

void BM_SceneLoad_ClassroomFirstLevelStart(benchmark::State& state) {
  LevelStarts(state, true);
}

void BM_SceneLoad_ClassroomJsonParse(benchmark::State& state) {
  const zv::ContentFolder content(kContent);
  std::vector<std::string> texts;
  for (const std::string& file : LevelJsonFiles(content)) {
    zv::ContentErrors errors;
    if (auto text = content.ReadText(file, errors)) texts.push_back(std::move(*text));
  }
  state.counters["files"] = static_cast<double>(texts.size());
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(Json::parse(text));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SceneLoad_ClassroomLevelStart)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(BM_SceneLoad_ClassroomFirstLevelStart)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(BM_SceneLoad_ClassroomJsonParse)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_SceneLoad_BuildActivateUnload)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_SceneLoad_JsonParseOnly)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace
