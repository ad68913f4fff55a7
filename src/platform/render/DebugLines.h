#pragma once
// DebugLines: line segments that code draws for inspection (probe rays, targets), one frame at a
// time. Anything may add lines during a frame; the desktop player draws them in its debug view
// (F1) and the list empties at the end of the frame. Headless, nothing draws them: tests read
// them before the frame ends.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/WorldSystem.h"

namespace zv {

class DebugLines final : public WorldSystem {
 public:
  struct Line {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color{1.0f};
  };

  static constexpr glm::vec4 kGreen{0.1f, 0.9f, 0.2f, 1.0f};
  static constexpr glm::vec4 kRed{0.95f, 0.15f, 0.1f, 1.0f};

  // Adds a line in world space to the current world's list for this frame.
  static void Draw(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
  // The world's list.
  [[nodiscard]] static DebugLines& Of(World& world);

  [[nodiscard]] const std::vector<Line>& lines() const { return lines_; }

  void EndOfFrame(World& world) override { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace zv
