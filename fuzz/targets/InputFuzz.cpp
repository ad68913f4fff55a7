// Fuzz targets for what arrives from outside the content: runner scripts, the service settings
// file, the save file, network replies and names handed to analytics.

#include "ads/CrossPromoController.h"
#include "app/RunnerScript.h"
#include "core/GameData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/ObjectSerializer.h"
#include "services/AnalyticsManager.h"
#include "services/IpApiData.h"
#include "targets/FuzzTarget.h"

ZV_FUZZ_TARGET(RunnerScript) {
  const zv::LogCapture quiet;
  zv::ProjectSettings project;
  // The same scene, tags and layers as the scratch project.json, set in memory so that this target
  // needs no folder.
  project.scenes = {"Fuzz"};
  project.tags = {"Untagged", "Player"};
  project.layers = {"Default", "UI"};
  std::vector<std::string> problems;
  (void)app::RunnerScript::ParseText(input, project, problems);
}

ZV_FUZZ_TARGET(PlatformJson) {
  const zv::LogCapture quiet;
  zv::ContentErrors errors;
  const auto doc = zv::ContentFolder::ParseJson(std::string(input), "platform.json", errors);
  // Input that yields no document stops here. Only a parsed one reaches the settings reader, and
  // both stages report into the same error list.
  if (doc) (void)zv::PlatformSettings::Parse(*doc, errors);
}

ZV_FUZZ_TARGET(SaveFile) {
  const zv::LogCapture quiet;
  // The text is not looked at: a rejected save is as good an outcome as an accepted one.
  std::string error;
  (void)zv::ObjectSerializer::Deserialize<game::GameData>(input, error);
}

ZV_FUZZ_TARGET(CrossPromoDescriptor) {
  const zv::LogCapture quiet;
  zv::World world;
  // The controller is a component, so it needs an object in a world. Both are new for each input,
  // and no frame is stepped.
  auto* controller = world.CreateGameObject("Promo")->AddComponent<game::CrossPromoController>();
  (void)controller->ParseResponse(std::string(input));
}

ZV_FUZZ_TARGET(GeolocationReply) {
  (void)game::IpApiData::CreateFromJSON(std::string(input));
}

// The filter gets the raw view and must go by its length, since the bytes may include zeros and
// need not end in one.
ZV_FUZZ_TARGET(AnalyticsName) {
  (void)game::AnalyticsManager::Filter(input);
}
