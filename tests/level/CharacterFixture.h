#pragma once
// A floor, a wall and a hero character (GameManager's player) for the character tests, over a
// content folder with the layers they use and a locomotion controller asset.

#include <string>

#include <nlohmann/json.hpp>

#include "support/TestWorld.h"

namespace game::test {

// Writes project.json (with the Ground, Wall, Water, Player and Trigger layers), the hero's
// controller and the ground probe asset. Call before the first load.
inline void WriteCharacterContent(zvtest::TestWorld& tw) {
  tw.content().Project(
      {{"scenes", {"Main"}},
       {"tags", {"Untagged", "Player", "first", "second", "third", "forth", "fifth"}},
       {"layers", {"Default", "UI", "Ground", "Wall", "Water", "Player", "Trigger"}}});
  tw.content().Asset("hero.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController",
    "parameters": [ { "name": "Walk", "kind": "float" }, { "name": "Turn", "kind": "float" },
      { "name": "Run", "kind": "float" }, { "name": "OnGround", "kind": "bool", "default": true },
      { "name": "CanMove", "kind": "bool", "default": true }, { "name": "JumpHeight", "kind": "float" },
      { "name": "JumpForward", "kind": "float" }, { "name": "AngleDeltaRad", "kind": "float" },
      { "name": "Jumping", "kind": "bool" }, { "name": "Interacting", "kind": "bool" },
      { "name": "Action", "kind": "bool" } ],
    "default": "Idle",
    "states": [ { "name": "Idle", "length": 1, "loop": true },
      { "name": "Walk", "length": 1, "loop": true, "rootMotion": [0, 0, 1.5] },
      { "name": "Jump", "length": 0.5 }, { "name": "Land", "length": 0.3 },
      { "name": "RunLand", "length": 0.3 }, { "name": "None", "length": 0.1 },
      { "name": "Wave", "length": 1, "loop": true } ],
    "transitions": [ { "from": "Idle", "to": "Walk", "when": [["Walk", ">", 0.5]], "duration": 0.1 },
      { "from": "Walk", "to": "Idle", "when": [["Walk", "<", 0.5]], "duration": 0.1 } ]
  })"));
  tw.content().Asset("probe.json", nlohmann::json::parse(R"({
    "type": "Grounder", "GroundCheckOffset": [[0, 0, 0.1], [0, 0, -0.1], [0.1, 0, 0], [-0.1, 0, 0]]
  })"));
}

// The hero stands at the origin facing +z on a floor whose top is y = 0; `heroFields` are merged
// into its CharacterController.
inline nlohmann::json CharacterLevel(const nlohmann::json& heroFields = nlohmann::json::object(),
                                     bool withWall = false) {
  nlohmann::json controller = {{"type", "CharacterController"},
                               {"UseRootMotion", false},
                               {"m_Grounder", {{"asset", "probe.json"}}},
                               {"GroundMask", {"Ground"}},
                               {"ForwardMask", {"Wall"}},
                               {"ForwarCastHeight", 0.5},
                               {"ForwarCastDistance", 0.5}};
  controller.update(heroFields);
  nlohmann::json level = {
      {{"name", "GameManager"},
       {"components", {{{"type", "GameManager"}, {"Player", {{"ref", "Hero"}}}}}}},
      {{"name", "Floor"},
       {"layer", "Ground"},
       {"position", {0, -0.5, 0}},
       {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
      {{"name", "Hero"},
       {"tag", "Player"},
       {"layer", "Player"},
       {"components",
        {{{"type", "Rigidbody"}},
         {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.3}, {"height", 1.8}},
         {{"type", "Animator"}, {"controller", {{"asset", "hero.controller.json"}}}},
         controller,
         {{"type", "ControllerInputManager"}}}}}};
  if (withWall) {
    level.push_back({{"name", "Wall"},
                     {"layer", "Wall"},
                     {"position", {0, 1, 0.7}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {4, 2, 0.2}}}}}});
  }
  return level;
}

}  // namespace game::test
