#pragma once
// What content/project.json declares: the scene list, tags, layers and the reference screen size.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct ProjectSettings {
  std::vector<std::string> scenes;
  std::vector<std::string> tags{"Untagged"};
  std::vector<std::string> layers{"Default"};  // index = layer number [Limits: at most 32]
  int screenWidth = 1280;
  int screenHeight = 720;
  // The share of the window's width and height the desktop player draws the 3D view at, then
  // stretches (the UI stays sharp): below 1 only when the project asks [Limits: 0.25 to 1].
  float renderScale = 1.0f;

  [[nodiscard]] bool HasTag(std::string_view tag) const;
  // The layer's number, or nothing for an unknown name.
  [[nodiscard]] std::optional<int> LayerIndex(std::string_view name) const;
  [[nodiscard]] std::string LayerName(int index) const;
};

}  // namespace zv
