#pragma once
// Trigger-volume tests: the HUD level (for the action button) with a 2 m trigger box "Volume"
// carrying the component under test, a kinematic ball "Teacher" tagged "Player" and a ball
// "Student" tagged "first", both outside it; Walk moves a ball in or out and runs the physics.

#include <string>

#include <nlohmann/json.hpp>

#include "level/CameraRigFixture.h"
#include "support/TestWorld.h"

namespace game::test {

inline nlohmann::json Ball(const char* name, const char* tag, float x) {
  return {{"name", name},
          {"tag", tag},
          {"position", {x, 0, 0}},
          {"components",
           {{{"type", "SphereCollider"}, {"radius", 0.3}},
            {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}};
}

inline nlohmann::json VolumeLevel(const nlohmann::json& volumeComponents,
                                  const nlohmann::json& extra = nlohmann::json::array()) {
  nlohmann::json components = {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}}};
  for (const auto& c : volumeComponents) components.push_back(c);
  nlohmann::json objects = {{{"name", "Volume"}, {"components", components}},
                            Ball("Teacher", "Player", -5),
                            Ball("Student", "first", 5)};
  for (const auto& o : extra) objects.push_back(o);
  return RigLevel(objects);
}

// Puts the ball at x and runs two frames (a physics step and its trigger callbacks at least).
inline void Walk(zvtest::TestWorld& tw, const std::string& ball, float x) {
  tw.Find(ball)->transform()->SetPosition({x, 0, 0});
  tw.Frames(2);
}

}  // namespace game::test
