#pragma once
// LineTextureMode: how a line's material is laid along it.

namespace zv {

enum class LineTextureMode {
  Stretch = 0,     // once along the whole line
  Tile = 1,        // repeated every line width along it (square tiles)
  PerSegment = 2,  // once along each segment
};

}  // namespace zv
