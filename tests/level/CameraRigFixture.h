#pragma once
// The HUD level (HudFixture.h) with the level's camera rig: "CameraRig" (CameraManager),
// "CameraRig/Main" (Camera + CameraBrain, cuts by default), "CameraRig/Orbit" (OrbitCamera around
// the Player, priority 10), "CameraRig/Shaker" (ImpulseSource), the HUD's "HUD/Controls/Skip" as
// the level-skip button, and two journaling recorders "StartLog" and "EndLog" for scene events.

#include <nlohmann/json.hpp>

#include "level/HudFixture.h"

namespace game::test {

inline nlohmann::json RigLevel(const nlohmann::json& extra = nlohmann::json::array()) {
  nlohmann::json level = HudLevel();
  for (auto& o : level) {
    if (o["name"] == "HUD") {
      o["components"][0]["skipLevelBtn"] = {{"ref", "HUD/Controls/Skip"}};
      o["children"][0]["children"].push_back({{"name", "Skip"}, {"active", false}});
    }
  }
  level.push_back(nlohmann::json::parse(R"(
    { "name": "CameraRig", "components": [ { "type": "CameraManager",
        "CameraBrain": { "ref": "CameraRig/Main" }, "MainCamera": { "ref": "CameraRig/Orbit" },
        "DefaultCameraShaker": { "ref": "CameraRig/Shaker" } } ],
      "children": [
        { "name": "Main", "components": [ { "type": "Camera" },
            { "type": "CameraBrain", "updateMethod": "LateUpdate", "defaultBlend": { "style": "Cut" } } ] },
        { "name": "Orbit", "components": [ { "type": "OrbitCamera", "follow": { "ref": "Player" } } ] },
        { "name": "Shaker", "components": [ { "type": "ImpulseSource" } ] } ] })"));
  level.push_back({{"name", "StartLog"}, {"components", {{{"type", "TestRecorder"}}}}});
  level.push_back({{"name", "EndLog"}, {"components", {{{"type", "TestRecorder"}}}}});
  for (const auto& o : extra) level.push_back(o);
  return level;
}

// A scene event that journals "<who>.Ping()".
inline nlohmann::json Ping(const char* who) {
  return nlohmann::json::array({{{"ref", who}, {"component", "TestRecorder"}, {"call", "Ping"}}});
}

}  // namespace game::test
