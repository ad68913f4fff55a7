// Fuzz targets for authored content: scenes and prefabs through the loader, project.json, JSON
// assets (animation controllers, timelines, data assets), and the WAV and PNG readers.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/PictureBytes.h"
#include "targets/FuzzTarget.h"
#include "targets/ScratchContent.h"

namespace {

// Loads scene "Fuzz" from the scratch folder into a fresh world and runs two frames of it.
void LoadAndRun() {
  const zv::LogCapture quiet;
  zv::World world;
  auto& scenes = world.AddSystem<zv::SceneManager>(
      world, zv::ContentFolder(zvfuzz::ScratchContent::Get().root()));
  zv::ContentErrors errors;
  if (!scenes.LoadProject(errors)) return;
  if (!scenes.LoadSceneNow("Fuzz")) return;
  world.Step(1.0 / 60.0);
  world.Step(1.0 / 60.0);
}

}  // namespace

ZV_FUZZ_TARGET(Scene) {
  zvfuzz::ScratchContent::Get().Write("scenes/Fuzz.scene.json", input);
  LoadAndRun();
}

ZV_FUZZ_TARGET(Prefab) {
  const auto& content = zvfuzz::ScratchContent::Get();
  content.Write("prefabs/Fuzz.prefab.json", input);
  content.Write(
      "scenes/Fuzz.scene.json",
      R"({ "scene": "Fuzz", "objects": [ { "prefab": "Fuzz" }, { "prefab": "Fuzz" } ] })");
  LoadAndRun();
}

ZV_FUZZ_TARGET(Project) {
  const zv::LogCapture quiet;
  zvfuzz::ScratchContent::Get().Write("project.json", input);
  zv::ProjectSettings project;
  zv::ContentErrors errors;
  (void)zv::ContentFolder(zvfuzz::ScratchContent::Get().root()).LoadProject(project, errors);
  zvfuzz::ScratchContent::Get().Write(
      "project.json",
      R"({ "scenes": ["Fuzz"], "tags": ["Untagged", "Player"], "layers": ["Default", "UI"] })");
}

// Any JSON asset; its "type" picks the reader (controller, timeline, material, data asset...).
ZV_FUZZ_TARGET(JsonAsset) {
  const zv::LogCapture quiet;
  zv::World world;
  const auto& scratch = zvfuzz::ScratchContent::Get();
  scratch.Write("assets/fuzz.json", input);
  const zv::ContentFolder content(scratch.root());
  zv::AssetDatabase assets(content);
  zv::ContentErrors errors;
  (void)assets.Load("fuzz.json", world.project(), errors);
}

ZV_FUZZ_TARGET(Wav) {
  const zv::LogCapture quiet;
  zv::ContentErrors errors;
  (void)zv::AudioClip::FromWav(std::string(input), "assets/fuzz.wav", errors);
}

ZV_FUZZ_TARGET(Png) {
  const zv::LogCapture quiet;
  std::string error;
  (void)zv::PictureBytes::ToSprite(std::string(input), "fuzz.png", 100, &error);
}
