#pragma once
// Small walkable worlds for the navigation tests: a 20 m x 20 m floor whose top is y = 0, with
// boxes standing on it, and a surface that builds them.

#include <string>

#include <nlohmann/json.hpp>

namespace zvtest::nav {

// A static box `size` across whose bottom stands at y = 0 (the floor's top) at (x, z).
inline nlohmann::json Box(const std::string& name, float x, float z, const nlohmann::json& size,
                          const std::string& layer = "Default") {
  const float h = size[1].get<float>();
  return {{"name", name},
          {"layer", layer},
          {"position", {x, h / 2, z}},
          {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
}

inline nlohmann::json Floor() {
  return {{"name", "Floor"},
          {"position", {0, -0.5, 0}},
          {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}};
}

// A closed pen of four thin 1 m walls, `inner` metres across inside, centred at (x, z).
inline nlohmann::json Pen(float x, float z, float inner) {
  const float o = inner / 2 + 0.1f;
  const float len = inner + 0.4f;
  return {{"name", "Pen"},
          {"children",
           {Box("North", x, z + o, {len, 1, 0.2}), Box("South", x, z - o, {len, 1, 0.2}),
            Box("East", x + o, z, {0.2, 1, len}), Box("West", x - o, z, {0.2, 1, len})}}};
}

inline nlohmann::json Surface(const nlohmann::json& fields = nlohmann::json::object()) {
  nlohmann::json s = {{"type", "NavSurface"}, {"agentRadius", 0.3}, {"agentHeight", 1.8}};
  s.update(fields);
  return {{"name", "Navigation"}, {"components", {s}}};
}

}  // namespace zvtest::nav
