#pragma once
// MipChain: the smaller copies of a picture that a renderer samples far away, worked out on the
// CPU, so no GPU or driver work is needed to make them (a software GL driver compiles a shader
// program for that, which costs far more at start-up than the averaging itself).

#include <vector>

#include "platform/render/TextureGenerator.h"

namespace zv {

class MipChain {
 public:
  // Each level half the size of the one before (at least 1 pixel a side, an odd side rounding
  // down), down to 1 x 1; level 0, the picture itself, is not included. Each pixel is the
  // picture bilinearly read at its centre, edges clamped (for even sides, the average of the 2 x 2
  // pixels it covers). With `srgb` the colours are averaged as light (decoded from sRGB, then
  // encoded again), as the GPU filters such a picture; alpha is averaged as it is.
  [[nodiscard]] static std::vector<TexturePixels> Levels(const TexturePixels& picture, bool srgb);
};

}  // namespace zv
