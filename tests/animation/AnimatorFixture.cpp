/*
 * Builds animators for tests in two ways: from scene data, or in code around a controller that is
 * already loaded. Both start from a JSON document that a test may alter first and that is written
 * to the world's content folder, then read back through the real asset loader. Spawn always writes
 * to the name "T" and refers to it from the scene, while Controller takes a name, so one test can
 * hold several controllers. The file has to be written before anything loads it.
 */
#include "animation/AnimatorFixture.h"

#include "platform/engine/Transform.h"
#include "platform/scene/SceneManager.h"

namespace zvtest {

// Tests reach into this document by position, for example states[1] for Walk or transitions[3] for
// Sit to Idle, so new entries belong at the end of a list.
nlohmann::json AnimatorFixture::BaseController() {
  return R"({
    "type": "AnimatorController",
    "parameters": [ { "name": "Walk", "kind": "float", "default": 0 },
                    { "name": "OnGround", "kind": "bool", "default": true },
                    { "name": "pose", "kind": "int" }, { "name": "Hit", "kind": "trigger" } ],
    "default": "Idle",
    "states": [
      { "name": "Idle", "length": 1.0, "loop": true },
      { "name": "Walk", "length": 1.0, "loop": true, "rootMotion": [0, 0, 1.6], "rootTurn": 0,
        "events": [ { "time": 0.25, "call": "ActionEvents", "arg": "StepLeft" },
                    { "time": 0.75, "call": "ActionEvents", "arg": "StepRight" } ] },
      { "name": "Sit", "length": 0.5, "loop": false },
      { "name": "Jump", "length": 0.5, "loop": false },
      { "name": "Fall", "length": 1.0, "loop": true }
    ],
    "transitions": [
      { "from": "Idle", "to": "Walk", "when": [ ["Walk", ">", 0.5] ] },
      { "from": "Walk", "to": "Idle", "when": [ ["Walk", "<", 0.5] ] },
      { "from": "Idle", "to": "Sit", "when": [ ["pose", "==", 2] ] },
      { "from": "Sit", "to": "Idle", "exitTime": 1.0 },
      { "from": "Idle", "to": "Jump", "when": [ ["Hit"] ] },
      { "from": "Jump", "to": "Idle", "exitTime": 1.0 },
      { "from": "*", "to": "Fall", "when": [ ["OnGround", "==", false] ] },
      { "from": "Fall", "to": "Idle", "when": [ ["OnGround", "==", true] ] }
    ]
  })"_json;
}

nlohmann::json AnimatorFixture::WalkingController() {
  nlohmann::json doc = BaseController();
  doc["default"] = "Walk";
  // Without this the default of 0 would meet "Walk < 0.5" and send the animator back to Idle in
  // its first frame.
  doc["parameters"][0]["default"] = 1;
  return doc;
}

void AnimatorFixture::WriteController(const nlohmann::json& doc, const std::string& name) {
  tw.content().Asset("animators/" + name + ".controller.json", doc);
}

std::shared_ptr<const zv::AnimatorController> AnimatorFixture::LoadController(
    const std::string& assetPath, zv::ContentErrors& errors) {
  auto asset = tw.scenes().assets().Load(assetPath, tw->project(), errors);
  // The cast gives nullptr both when loading failed and when the asset is of another kind.
  return std::dynamic_pointer_cast<const zv::AnimatorController>(asset);
}

std::shared_ptr<const zv::AnimatorController> AnimatorFixture::Controller(const nlohmann::json& doc,
                                                                          const std::string& name) {
  WriteController(doc, name);
  zv::ContentErrors errors;
  auto c = LoadController("animators/" + name + ".controller.json", errors);
  EXPECT_NE(c, nullptr) << Describe(errors);
  return c;
}

zv::Animator* AnimatorFixture::Spawn(const nlohmann::json& doc, const nlohmann::json& fields,
                                     const nlohmann::json& others, float yaw) {
  WriteController(doc);
  // An argument of {} arrives as JSON null, not as an object, so it is replaced before keys are
  // added to it.
  nlohmann::json animator = fields.is_object() ? fields : nlohmann::json::object();
  animator["type"] = "Animator";
  animator["controller"] = {{"asset", "animators/T.controller.json"}};
  nlohmann::json components = others;
  // The animator goes in last, so the other components precede it on the object.
  components.push_back(animator);
  tw.Load(nlohmann::json::array(
      {{{"name", "Hero"}, {"rotation", {0, yaw, 0}}, {"components", components}}}));
  return tw.Get<zv::Animator>("Hero");
}

}  // namespace zvtest

namespace zvtest {

zv::Animator* AnimatorFixture::Make(const std::string& name,
                                    std::shared_ptr<const zv::AnimatorController> controller,
                                    float yaw) {
  zv::GameObject* o = tw->CreateGameObject(name);
  o->transform()->SetEulerAngles({0, yaw, 0});
  auto* a = o->AddComponent<zv::Animator>();
  // The component is added first and has no controller until this call.
  a->SetController(std::move(controller));
  return a;
}

}  // namespace zvtest
