#pragma once
// A prefab named by a component field; scenes write it as { "prefab": "<name>" }.

#include <string>

namespace zv {

// A prefab named as a field value: { "prefab": "ObjectiveRow" }.
struct PrefabRef {
  std::string name;
  [[nodiscard]] bool empty() const { return name.empty(); }
};

}  // namespace zv
