#pragma once
// NavBuildSettings: the walker a navigation mesh is built for.

#include <string>

namespace zv {

struct NavBuildSettings {
  float agentRadius = 0.5f;  // metres kept clear of walls and obstacles [Limits: > 0]
  float agentHeight = 2.0f;  // metres of headroom a walkable place needs [Limits: > 0]
  float maxSlope = 45.0f;    // steepest walkable ground, degrees [Limits: 0 <= value < 90]
  float stepHeight = 0.4f;   // highest ledge walked up or down, metres [Limits: >= 0]

  // "" when every value is within its limits, else what is wrong ("agentRadius must be > 0").
  [[nodiscard]] std::string Problem() const;
};

}  // namespace zv
