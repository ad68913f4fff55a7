#pragma once
// A set of the project's 32 layers, as a component field holds it.

namespace zv {

// A set of layers, written in content as an array of layer names.
struct LayerMask {
  unsigned bits = 0;
  [[nodiscard]] bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
  }
};

}  // namespace zv
