#pragma once
// LineAlignment: which way a line's ribbon faces.

namespace zv {

enum class LineAlignment {
  View = 0,        // toward the camera
  TransformZ = 1,  // along its object's forward axis (a ribbon laid flat by turning the object)
};

}  // namespace zv
