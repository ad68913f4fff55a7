#pragma once
// Icon: a small picture drawn by code in its UI object's rect: a coin, a pause sign, a star, a
// tick, a cross, an arrow pointing right, or a padlock. Nothing is loaded from files.

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"

namespace zv {

class Icon : public Behaviour {
 public:
  // The shapes there are.
  static constexpr std::array<std::string_view, 7> kShapes = {"coin",  "pause", "star", "tick",
                                                              "cross", "arrow", "lock"};

  // One of kShapes.
  std::string shape = "coin";
  // Its main colour; fades change the alpha.
  glm::vec4 color{1.0f};

  // Whether `name` is one of kShapes.
  [[nodiscard]] static bool IsShape(std::string_view name);
};

}  // namespace zv
