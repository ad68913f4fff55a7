#pragma once
// The character fixture's floor and hero (the teacher, at the origin) with a navigation surface
// over them, and walking students: the hero's body with an AIController and a navigation agent
// on a child object.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/CharacterFixture.h"

namespace game::test {

// A student standing at (x, z) facing +z; `aiFields` go into its AIController.
inline nlohmann::json Student(const std::string& name, float x, float z,
                              const nlohmann::json& aiFields = nlohmann::json::object()) {
  nlohmann::json ai = {{"type", "AIController"}};
  ai.update(aiFields);
  return {
      {"name", name},
      {"layer", "Player"},
      {"position", {x, 0, z}},
      {"components",
       {{{"type", "Rigidbody"}},
        {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.3}, {"height", 1.8}},
        {{"type", "Animator"}, {"controller", {{"asset", "hero.controller.json"}}}},
        {{"type", "CharacterController"},
         {"UseRootMotion", false},
         {"m_Grounder", {{"asset", "probe.json"}}},
         {"GroundMask", {"Ground"}}},
        ai}},
      {"children",
       {{{"name", "Agent"},
         {"components", {{{"type", "NavAgent"}, {"radius", 0.3}, {"speed", 2}}}}}}}};
}

inline nlohmann::json WalkSurface() {
  return {{"name", "Navigation"},
          {"components",
           {{{"type", "NavSurface"},
             {"layers", {"Ground", "Wall"}},
             {"agentRadius", 0.3},
             {"agentHeight", 1.8}}}}};
}

// A static box on the Wall layer standing on the floor at (x, z).
inline nlohmann::json WallBox(const std::string& name, float x, float z,
                              const nlohmann::json& size) {
  return {{"name", name},
          {"layer", "Wall"},
          {"position", {x, size[1].get<float>() / 2, z}},
          {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
}

// The character level with a surface and `extra` objects.
inline nlohmann::json WalkLevel(const std::vector<nlohmann::json>& extra) {
  nlohmann::json level = CharacterLevel();
  level.push_back(WalkSurface());
  for (const auto& o : extra) level.push_back(o);
  return level;
}

}  // namespace game::test
