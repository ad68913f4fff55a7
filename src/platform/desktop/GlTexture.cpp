/*
 * Turns a picture's RGBA bytes into a complete GL texture, level by level. The short form makes
 * the smaller copies and hands them to the long one, which does all the GL work and leaves no 2D
 * texture bound.
 */
#include "platform/desktop/GlTexture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/render/MipChain.h"
#include "platform/render/TextureGenerator.h"

namespace zv {

unsigned GlTexture::Upload(const TexturePixels& picture, bool srgb) {
  return Upload(picture, MipChain::Levels(picture, srgb), srgb);
}

unsigned GlTexture::Upload(const TexturePixels& picture, const std::vector<TexturePixels>& levels,
                           bool srgb) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  auto put = [format](GLint level, const TexturePixels& p) {
    glTexImage2D(GL_TEXTURE_2D, level, format, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 p.rgba.data());
  };
  // The smaller copies come made: the driver's own mipmap making costs a shader compile.
  put(0, picture);
  // Level 0 is the picture itself, so copy i goes to level i + 1.
  for (size_t i = 0; i < levels.size(); ++i) put(static_cast<GLint>(i + 1), levels[i]);
  // GL expects a full chain by default; ending it at the last copy keeps the texture complete,
  // even with no copies.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

}  // namespace zv
