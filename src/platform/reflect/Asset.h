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

}  // namespace zv
