#pragma once
// GlTexture: putting a generated picture into an OpenGL texture of the current context, shared by
// the 3D view and its overlays: mipmapped, linear filtering, repeating both ways.

namespace zv {

struct TexturePixels;

class GlTexture {
 public:
  // A new texture holding `picture`; the caller deletes it (glDeleteTextures). With `srgb` the
  // picture's colours are taken as sRGB and sampled as linear ones (the lit 3D view works in
  // linear light).
  [[nodiscard]] static unsigned Upload(const TexturePixels& picture, bool srgb = false);
};

}  // namespace zv
