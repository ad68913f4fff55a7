/*
 * Searches the tag and layer lists from the front; a layer's number is its position.
 */
#include "platform/engine/ProjectSettings.h"

#include <algorithm>

namespace zv {

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::optional<int> ProjectSettings::LayerIndex(std::string_view name) const {
  auto it = std::find(layers.begin(), layers.end(), name);
  if (it == layers.end()) return std::nullopt;
  return static_cast<int>(it - layers.begin());
}

// Outside the list the number itself is returned: with one layer, 5 gives "5".
std::string ProjectSettings::LayerName(int index) const {
  if (index >= 0 && index < static_cast<int>(layers.size())) return layers[index];
  return std::to_string(index);
}

}  // namespace zv
