#pragma once
// AnimatorFixture: a test world with a small animator controller asset written to its content
// folder ("animators/T.controller.json"), and an object "Hero" that plays it.
//
// The controller: parameters Walk (float 0), OnGround (bool true), pose (int), Hit (trigger);
// states Idle (1 s, loop), Walk (1 s, loop, 1.6 m/s forward, events StepLeft at 0.25 and
// StepRight at 0.75 calling ActionEvents), Sit and Jump (0.5 s, no loop), Fall (1 s, loop);
// transitions Idle<->Walk on Walk > / < 0.5, Idle->Sit on pose == 2, Idle->Jump on Hit, Sit and
// Jump back to Idle at exit time 1, and "*"->Fall on OnGround == false, Fall->Idle when true.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/scene/ContentError.h"
#include "support/TestWorld.h"

namespace zvtest {

class AnimatorFixture : public ::testing::Test {
 protected:
  // The controller described above, for tests to alter.
  [[nodiscard]] static nlohmann::json BaseController();

  // BaseController starting in Walk with the Walk parameter at 1, so it keeps walking.
  [[nodiscard]] static nlohmann::json WalkingController();

  // Writes `doc` as assets/animators/<name>.controller.json.
  void WriteController(const nlohmann::json& doc, const std::string& name = "T");
  // Loads assets/<assetPath> through the asset database; nullptr with the errors it gave.
  std::shared_ptr<const zv::AnimatorController> LoadController(const std::string& assetPath,
                                                               zv::ContentErrors& errors);
  // Writes `doc` as animators/<name> and loads it; a content error fails the test.
  std::shared_ptr<const zv::AnimatorController> Controller(const nlohmann::json& doc,
                                                           const std::string& name);
  // Writes `doc` as animators/T and loads a scene with "Hero" (at `position`, facing `yaw`
  // degrees) holding an Animator with that controller and `fields`, after `others` components.
  zv::Animator* Spawn(const nlohmann::json& doc, const nlohmann::json& fields = {},
                      const nlohmann::json& others = nlohmann::json::array(), float yaw = 0);

  // A new object made in code, facing `yaw` degrees, with an Animator playing `controller`.
  zv::Animator* Make(const std::string& name,
                     std::shared_ptr<const zv::AnimatorController> controller, float yaw = 0);

  TestWorld tw;
  zv::LogCapture log;
};

}  // namespace zvtest
