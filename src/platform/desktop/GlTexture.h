#pragma once
// GlTexture: putting a generated picture into an OpenGL texture of the current context, shared by
// the 3D view and its overlays: mipmapped, linear filtering, repeating both ways.

namespace zv {

struct TexturePixels;

class GlTexture {
 public:
  // A new texture holding `picture`; the caller deletes it (glDeleteTextures).
  [[nodiscard]] static unsigned Upload(const TexturePixels& picture);
};

}  // namespace zv
