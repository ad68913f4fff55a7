#pragma once
// The HUD level of HudFixture with cut-scene control wired as the game's own is: a skip button and
// its image under the HUD, a level-skip button, the teacher ("Player") with a TimelineHandler, its
// model ("Player/Model", its own animator), look-at and foot grounding, a student ("Student",
// with a handler and a model) and two cut-scenes on objects that are active only while they run:
//   "Intro" (10 s, skippable, animates the student too): the model walks from (0, 0, 2) to
//           (0, 0, -2) over its first 4 s; the cut-scene's object stays on to its end.
//   "Outro" (3 s, the level's final cut-scene, skippable).
// Each cut-scene carries a CutscenePlayer, a TimelineEvents and a TimelineController.

#include <nlohmann/json.hpp>

#include "level/HudFixture.h"
#include "support/TestWorld.h"

namespace game::test {

inline void WriteCutsceneContent(zvtest::TestWorld& tw) {
  WriteBeep(tw);
  tw.content().Asset("model.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Idle",
    "states": [ { "name": "Idle", "length": 1, "loop": true },
                { "name": "Walk", "length": 1, "loop": true } ] })"));
  tw.content().Asset("timelines/Intro.timeline.json", nlohmann::json::parse(R"({
    "type": "Timeline", "duration": 10,
    "tracks": [
      { "name": "Self", "kind": "Activation", "postPlayback": "Inactive",
        "clips": [ { "start": 0, "duration": 10 } ] },
      { "name": "Player", "kind": "Animation",
        "clips": [ { "start": 0, "duration": 4, "state": "Walk",
                     "path": [ [0, 0, 0, 2, 180], [4, 0, 0, -2, 180] ] } ] } ] })"));
  tw.content().Asset("timelines/Outro.timeline.json", nlohmann::json::parse(R"({
    "type": "Timeline", "duration": 3,
    "tracks": [ { "name": "Self", "kind": "Activation", "postPlayback": "Inactive",
                  "clips": [ { "start": 0, "duration": 3 } ] } ] })"));
}

inline nlohmann::json Cutscene(const std::string& name, bool last, const nlohmann::json& others) {
  return {{"name", name},
          {"active", false},
          {"components",
           {{{"type", "CutscenePlayer"},
             {"asset", {{"asset", "timelines/" + name + ".timeline.json"}}},
             {"bindings", {{"Self", {{"ref", name}}}}}},
            {{"type", "TimelineEvents"},
             {"SkipAble", true},
             {"isLastTimeline", last},
             {"Cameras", {{"ref", name + "/Cameras"}}},
             {"OtherCharacters", others}},
            {{"type", "TimelineController"}, {"cutscenePlayer", {{"ref", name}}}}}},
          {"children", {{{"name", "Cameras"}, {"active", false}}}}};
}

inline nlohmann::json CutsceneLevel() {
  nlohmann::json level = HudLevel();
  for (auto& o : level) {
    if (o["name"] == "Player") {
      o["components"] = nlohmann::json::parse(R"([
        { "type": "Animator", "controller": { "asset": "model.controller.json" } },
        { "type": "ControllerInputManager" }, { "type": "LookAtIK" }, { "type": "GrounderFBBIK" },
        { "type": "CharacterController", "m_Character": { "ref": "Player/Model" } },
        { "type": "TimelineHandler", "m_Character": { "ref": "Player/Model" } } ])");
      o["children"] = nlohmann::json::parse(R"([ { "name": "Model", "components": [
        { "type": "Animator", "controller": { "asset": "model.controller.json" } } ] } ])");
    }
    if (o["name"] == "Timelines") {
      o["components"][0]["SkipButton"] = {{"ref", "HUD/Skip"}};
      o["components"][0]["SkipImage"] = {{"ref", "HUD/SkipImage"}};
    }
    if (o["name"] == "HUD") {
      o["components"][0]["skipLevelBtn"] = {{"ref", "HUD/SkipLevel"}};
      o["children"].push_back({{"name", "Skip"}, {"components", {{{"type", "Button"}}}}});
      o["children"].push_back({{"name", "SkipImage"}, {"components", {{{"type", "Image"}}}}});
      o["children"].push_back({{"name", "SkipLevel"}, {"components", {{{"type", "Button"}}}}});
    }
  }
  level.push_back(nlohmann::json::parse(R"({ "name": "Student", "position": [3, 0, 0],
    "components": [ { "type": "Animator", "controller": { "asset": "model.controller.json" } },
                    { "type": "TimelineHandler", "m_Character": { "ref": "Student/Model" } } ],
    "children": [ { "name": "Model", "components": [ { "type": "Animator" } ] } ] })"));
  level.push_back(Cutscene("Intro", false, {{{"ref", "Student"}}}));
  level.push_back(Cutscene("Outro", true, nlohmann::json::array()));
  return level;
}

}  // namespace game::test
