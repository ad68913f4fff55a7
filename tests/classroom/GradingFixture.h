/*
 * Builds the animator content and the scene JSON that the grading tests load into a TestWorld.
 * WriteClassroomControllers stores the controllers under the asset names that GradingLevel's
 * animators refer to, so a test writes them before it loads the level. GradingLevel extends the
 * HUD level with objects that point at each other, and at HUD objects, by path. The result is
 * plain JSON returned by value, so a test can change its own copy before loading it.
 */
#pragma once
// A classroom level for the grading tests: the complete HUD and one running activity, a grading
// controller with three papers whose correct choices are 1, 2 and 3, its tick, cross, counters,
// briefing box, hand papers and tutorial panel, and a relay with two students. Paths:
// "Grading" (Player_refrence), "Grading/Panel/Paper0..2", "Grading/Tick", "Grading/Cross",
// "Grading/Total", "Grading/Mistakes", "Grading/Briefe", "Grading/Briefe/Text", "Grading/Left",
// "Grading/Right", "Grading/Tutorial", "Relay" (Assign_player_refrences), "Kid0", "Kid1".

#include <nlohmann/json.hpp>

#include "level/HudFixture.h"
#include "support/TestWorld.h"

namespace game::test {

// Both controllers have a single looping state and no transitions, so setting a bool moves nothing
// by itself; the tests read the parameters back to see what the game code set.
inline void WriteClassroomControllers(zvtest::TestWorld& tw) {
  tw.content().Asset("box.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "parameters": [ { "name": "show", "kind": "bool" } ],
    "default": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true } ] })"));
  tw.content().Asset("kid.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController",
    "parameters": [ { "name": "paper", "kind": "bool" }, { "name": "clap", "kind": "bool" } ],
    "default": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true } ] })"));
}

// "HUD/Controls", "HUD/Controls/Action" and "Player" are referenced but not defined in the array
// below, so they have to come from HudLevel. The panel, papers, marks, hands and tutorial start
// inactive, so one that a test finds active was switched on by code.
inline nlohmann::json GradingLevel() {
  nlohmann::json level = HudLevel();
  // The loop keeps the parsed temporary alive until it ends.
  for (const auto& o : nlohmann::json::parse(R"([
    { "name": "Grading", "components": [ { "type": "Player_refrence",
        "papers": [ { "ref": "Grading/Panel/Paper0" }, { "ref": "Grading/Panel/Paper1" },
                    { "ref": "Grading/Panel/Paper2" } ],
        "answers": [ 1, 2, 3 ],
        "briefe": { "ref": "Grading/Briefe" }, "briefe_txt": { "ref": "Grading/Briefe/Text" },
        "mistake_text": { "ref": "Grading/Mistakes" }, "Total_Text": { "ref": "Grading/Total" },
        "lefthand_paper": { "ref": "Grading/Left" }, "right_handpaper": { "ref": "Grading/Right" },
        "action_button": { "ref": "HUD/Controls/Action" },
        "false_image": { "ref": "Grading/Cross" }, "true_image": { "ref": "Grading/Tick" },
        "grade_panel": { "ref": "Grading/Panel" }, "contoles": { "ref": "HUD/Controls" },
        "player": { "ref": "Player" }, "TutorialPanel": { "ref": "Grading/Tutorial" } } ],
      "children": [
        { "name": "Panel", "active": false, "children": [
          { "name": "Paper0", "active": false }, { "name": "Paper1", "active": false },
          { "name": "Paper2", "active": false } ] },
        { "name": "Tick", "active": false },
        { "name": "Cross", "active": false },
        { "name": "Total", "components": [ { "type": "Text" } ] },
        { "name": "Mistakes", "components": [ { "type": "Text" } ] },
        { "name": "Briefe", "components": [ { "type": "Animator",
            "controller": { "asset": "box.controller.json" } } ],
          "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
        { "name": "Left", "active": false },
        { "name": "Right", "active": false },
        { "name": "Tutorial", "active": false } ] },
    { "name": "Kid0", "components": [ { "type": "Animator",
        "controller": { "asset": "kid.controller.json" } } ] },
    { "name": "Kid1", "components": [ { "type": "Animator",
        "controller": { "asset": "kid.controller.json" } } ] },
    { "name": "Relay", "components": [ { "type": "Assign_player_refrences",
        "students": [ { "ref": "Kid0" }, { "ref": "Kid1" } ],
        "award": [ { "ref": "Kid1" } ] } ] }
  ])")) {
    // Objects are added one by one because pushing the parsed array whole would nest it as a
    // single element among the level's roots.
    level.push_back(o);
  }
  return level;
}

}  // namespace game::test
