#pragma once
// GlTexture: putting a generated picture into an OpenGL texture of the current context, shared by
// the 3D view and its overlays: mipmapped, linear filtering, repeating both ways.

#include <vector>

namespace zv {

struct TexturePixels;

class GlTexture {
 public:
  // A new texture holding `picture` and its smaller copies (MipChain, made here); the caller
  // deletes it (glDeleteTextures). With `srgb` the picture's colours are taken as sRGB and sampled
  // as linear ones (the lit 3D view works in linear light).
  [[nodiscard]] static unsigned Upload(const TexturePixels& picture, bool srgb = false);
  // The same with the smaller copies made already (MipChain::Levels of `picture`, same `srgb`).
  [[nodiscard]] static unsigned Upload(const TexturePixels& picture,
                                       const std::vector<TexturePixels>& levels, bool srgb);
};

}  // namespace zv
