#pragma once
// Base of every asset the asset database loads (animation controllers, materials, data assets,
// pictures, sounds). Assets are shared and immutable once loaded.

#include <string>

namespace zv {

class Asset {
 public:
  virtual ~Asset() = default;
  // Path relative to content/assets.
  std::string path;
  // The registered kind ("AnimatorController", "Material", ...).
  std::string kind;
};

// A prefab named as a field value: { "prefab": "ObjectiveRow" }.
struct PrefabRef {
  std::string name;
  [[nodiscard]] bool empty() const { return name.empty(); }
};

// A set of layers, written in content as an array of layer names.
struct LayerMask {
  unsigned bits = 0;
  [[nodiscard]] bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
  }
};

}  // namespace zv
