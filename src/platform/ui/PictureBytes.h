#pragma once
// Pictures that arrive as bytes at run time (downloads, files the game wrote): decoded once to
// check them and learn their size, then kept as a sprite the renderer draws like any other.

#include <optional>
#include <string>

#include "platform/ui/Sprite.h"

namespace zv {

class PictureBytes {
 public:
  // Pixels a picture may have (width x height): a 8192 x 8192 texture at most.
  static constexpr long long kMaxPixels = 8192LL * 8192;

  // A sprite of the PNG or JPEG picture in `bytes`, covering it whole, pivot at its centre;
  // `name` names it in the sprite and in errors. Nothing when it does not decode (`error` says
  // why).
  [[nodiscard]] static std::optional<Sprite> ToSprite(std::string bytes, const std::string& name,
                                                      float pixelsPerUnit, std::string* error);
};

}  // namespace zv
