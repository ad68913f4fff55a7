/*
 * Turns the grading level into a question level and maps world points to the pixels that touch
 * them. WriteQuestionAssets stores the controllers and the award timeline, which must be in the
 * content before a level from QuestionsLevel is loaded. QuestionsLevel gives the grading
 * controller a camera and builds the activity's lists, students and camera shots from one index,
 * so entry i of each list belongs to student i. KidPosition is shared by the level and the tests,
 * and PixelOf projects such a position, so a touch lands on the collider placed there.
 */
#pragma once
// A classroom level for the question tests: the complete HUD, the grading controller with the
// camera touches go through (1.5 m up, looking along +z), and a question activity over
// `count` answering students "Class/Kid0..", each a tagged touch target in a row 6 m ahead, plus
// an untagged desk and one more student in the audience. Paths: "Questions"
// (Question_Answer_Activity), "Questions/Ask0.." (conversations), "Questions/QCam",
// "Questions/ACam", "Questions/Panel", "Questions/Panel/Question", "Questions/Panel/Count",
// "Questions/Hint", "Questions/Shot0.." (camera shots), "Class/Kid<i>/Arrow",
// "Class/Kid<i>/Label", "Class/Desk", "Class/Audience", "Teacher", "Award" (the award cut-scene,
// which shows "Award/ClapStart" (clap_started on "Relay") at 0.5 s and "Award/ClapEnd" (clap_end)
// at 2 s), "Grading/Trophy" (the controller's award).

#include <array>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "classroom/GradingFixture.h"
#include "platform/camera/Camera.h"
#include "platform/engine/ProjectSettings.h"

namespace game::test {

// Student i gets tag i, in the order in which they must answer. The spelling "forth" is the one
// the activity's own flag uses, so keep the two alike. The array's size limits a level to five
// students.
inline constexpr std::array<const char*, 5> kAnswerTags = {"first", "second", "third", "forth",
                                                           "fifth"};

// Where answering student `i` stands: a row across the room in front of the camera.
inline glm::vec3 KidPosition(int i) {
  // Student 0 stands at x = -2, student 2 at 0 and student 4 at 2. With colliders 0.6 m wide this
  // leaves 0.4 m between neighbours.
  return {-2.0f + 1.0f * static_cast<float>(i), 0.0f, 6.0f};
}

inline void WriteQuestionAssets(zvtest::TestWorld& tw) {
  // The students here use kid.controller.json too, so a question test needs this one call for all
  // its controllers.
  WriteClassroomControllers(tw);
  tw.content().Asset("teacher.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "parameters": [ { "name": "talk", "kind": "bool" } ],
    "default": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true } ] })"));
  // Both clips end at the timeline's 3 s (0.5 + 2.5 and 2 + 1). The track names are the keys of
  // the "bindings" in QuestionsLevel and have to match them.
  tw.content().Asset("award.timeline.json", nlohmann::json::parse(R"({
    "type": "Timeline", "duration": 3,
    "tracks": [ { "name": "Applause", "kind": "Activation", "postPlayback": "LeaveAsIs",
                  "clips": [ { "start": 0.5, "duration": 2.5 } ] },
                { "name": "Trophy", "kind": "Activation", "postPlayback": "LeaveAsIs",
                  "clips": [ { "start": 2, "duration": 1 } ] } ] })"));
}

// A braced list of one name and value pair becomes a JSON object, here {"ref": path}, the form the
// level's references take.
inline nlohmann::json Ref(const std::string& path) {
  return {{"ref", path}};
}

// Count may go up to five, the number of answer tags. The lists filled in the loop start as null
// and become arrays at the first push_back, so a count of 0 would leave them out of the component.
inline nlohmann::json QuestionsLevel(int count) {
  nlohmann::json level = GradingLevel();
  for (auto& o : level) {
    if (o["name"] == "Grading") {
      // The camera and the trophy are added here because the plain grading level has neither.
      o["components"][0]["cam"] = Ref("Grading/Cam");
      o["components"][0]["award"] = Ref("Grading/Trophy");
      o["children"].push_back(
          {{"name", "Cam"}, {"position", {0, 1.5, 0}}, {"components", {{{"type", "Camera"}}}}});
      o["children"].push_back({{"name", "Trophy"}, {"active", false}});
    }
  }
  const nlohmann::json kid = {{"type", "Animator"},
                              {"controller", {{"asset", "kid.controller.json"}}}};
  // Extra braces around a single value make a one-element JSON array, as for "other_students";
  // without them the list would be a bare reference.
  nlohmann::json q = {
      {"type", "Question_Answer_Activity"},  {"Question", Ref("Questions/Panel/Question")},
      {"q_cam", Ref("Questions/QCam")},      {"A_cam", Ref("Questions/ACam")},
      {"teacher", Ref("Teacher")},           {"award_timeline", Ref("Award")},
      {"clap", Ref("Questions/Clap")},       {"other_students", {Ref("Class/Audience")}},
      {"lastext", Ref("Questions/Hint")},    {"CurrentText", Ref("Questions/Panel/Count")},
      {"TotalPanel", Ref("Questions/Panel")}};
  nlohmann::json questionsChildren = nlohmann::json::array();
  nlohmann::json kids = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string kidPath = "Class/Kid" + n;
    // All seven lists grow together and so have equal lengths; tests for mismatched lists shorten
    // or extend them afterwards.
    q["questions"].push_back("Question " + n + "?");
    q["answers"].push_back("Answer " + n);
    q["dialogues"].push_back(Ref("Questions/Ask" + n));
    q["child_Answer"].push_back(Ref(kidPath + "/Label"));
    q["child_Arrows"].push_back(Ref(kidPath + "/Arrow"));
    q["focus"].push_back(Ref("Questions/Shot" + n));
    q["Answer_students"].push_back(Ref(kidPath));
    questionsChildren.push_back({{"name", "Ask" + n},
                                 {"components",
                                  {{{"type", "DialogueTrigger"},
                                    {"dialogues",
                                     {{"Focus", Ref("Questions/AskCam")},
                                      {"dialogue", {{{"sentences", "Question " + n + "?"}}}}}}}}}});
    questionsChildren.push_back({{"name", "Shot" + n},
                                 {"components",
                                  {{{"type", "CameraFocus"},
                                    {"EndManually", true},
                                    {"DisableAtEnd", false},
                                    {"VirtualCameraFocus", Ref("Questions/ShotCam" + n)}}}}});
    questionsChildren.push_back(
        {{"name", "ShotCam" + n}, {"components", {{{"type", "VirtualCamera"}}}}});
    // The collider is 1.6 m high with its centre at 0.8 m, so it stands on the floor at the
    // student's position.
    const glm::vec3 p = KidPosition(i);
    kids.push_back(
        {{"name", "Kid" + n},
         {"tag", kAnswerTags[static_cast<size_t>(i)]},
         {"position", {p.x, p.y, p.z}},
         {"components",
          {kid, {{"type", "BoxCollider"}, {"size", {0.6, 1.6, 0.6}}, {"center", {0, 0.8, 0}}}}},
         {"children",
          {{{"name", "Arrow"}, {"active", false}},
           {{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}});
  }
  // Has no tag and stands in front of the row, on the line to student 2. Its top is at 0.8 m,
  // while the ray from the camera to a point 1 m up on that student passes at over 1.1 m, so the
  // desk doesn't block the touch.
  kids.push_back(
      {{"name", "Desk"},
       {"position", {0, 0, 4}},
       {"components",
        {{{"type", "BoxCollider"}, {"size", {0.8, 0.8, 0.6}}, {"center", {0, 0.4, 0}}}}}});
  kids.push_back({{"name", "Audience"}, {"components", {kid}}});
  for (const char* name : {"QCam", "ACam"}) {
    questionsChildren.push_back({{"name", name}, {"active", false}});
  }
  questionsChildren.push_back({{"name", "AskCam"}, {"components", {{{"type", "VirtualCamera"}}}}});
  questionsChildren.push_back(
      {{"name", "Clap"},
       {"components", {{{"type", "AudioSource"}, {"clip", {{"asset", "beep.wav"}}}}}}});
  questionsChildren.push_back({{"name", "Hint"}, {"components", {{{"type", "Text"}}}}});
  questionsChildren.push_back({{"name", "Panel"},
                               {"active", false},
                               {"children",
                                {{{"name", "Question"}, {"components", {{{"type", "Text"}}}}},
                                 {{"name", "Count"}, {"components", {{{"type", "Text"}}}}}}}});
  level.push_back({{"name", "Questions"}, {"components", {q}}, {"children", questionsChildren}});
  level.push_back({{"name", "Class"}, {"children", kids}});
  level.push_back(
      {{"name", "Teacher"},
       {"components",
        {{{"type", "Animator"}, {"controller", {{"asset", "teacher.controller.json"}}}}}}});
  // The cut-scene acts by activating its two children: the first carries clap_started aimed at the
  // relay, the second clap_end. Both start inactive so that the timeline decides when they come
  // on.
  level.push_back(
      {{"name", "Award"},
       {"components",
        {{{"type", "CutscenePlayer"},
          {"asset", {{"asset", "award.timeline.json"}}},
          {"bindings", {{"Applause", Ref("Award/ClapStart")}, {"Trophy", Ref("Award/ClapEnd")}}}},
         {{"type", "TimelineController"}, {"SetPlayer", false}, {"cutscenePlayer", Ref("Award")}}}},
       {"children",
        {{{"name", "ClapStart"},
          {"active", false},
          {"components", {{{"type", "clap_started"}, {"obj", Ref("Relay")}}}}},
         {{"name", "ClapEnd"}, {"active", false}, {"components", {{{"type", "clap_end"}}}}}}}});
  return level;
}

// The pixel a world point lands on through `camera`, on the project's screen.
inline glm::vec2 PixelOf(const zv::Camera& camera, const glm::vec3& world,
                         const zv::ProjectSettings& p) {
  // The point must lie in front of the camera, since the division by w below gives no usable pixel
  // for a point behind it or level with it.
  const glm::vec4 clip =
      camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps -1..1 to the screen's size, with y turned over because pixels count down from the top:
  // ndc (0, 0) is the centre and ndc y = 1 is row 0. On a screen 800 wide, ndc x = 0.5 gives 1.5 *
  // 0.5 * 800 = 600.
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(p.screenWidth),
          (1.0f - ndc.y) * 0.5f * static_cast<float>(p.screenHeight)};
}

}  // namespace game::test
