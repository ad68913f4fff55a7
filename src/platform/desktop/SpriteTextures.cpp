/*
 * Turns a picture's encoded bytes into a GL texture the first time it is asked for, and caches the
 * result by the picture's address. An entry holds the picture weakly, so the cache never keeps one
 * alive. A failed upload is cached as texture 0, which is why a bad picture is decoded and logged
 * once and not every frame. The destructor deletes no textures, so Destroy has to run while the GL
 * context still exists.
 */
#include "platform/desktop/SpriteTextures.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image.h>

#include <limits>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/scene/AssetDatabase.h"

namespace zv {
namespace {

uint32_t Upload(const BinaryAsset& picture) {
  const std::string& bytes = picture.bytes;
  int width = 0;
  int height = 0;
  int channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  // stb takes the length as an int, so the size is checked before the cast. The info call reads
  // the dimensions without decoding the pixels, so an oversized picture is turned away before
  // memory is spent on it.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      !stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels)) {
    log::Error("picture " + picture.path + ": not a PNG or JPEG picture; drawn as its colour");
    return 0;
  }
  if (width > SpriteTextures::kMaxSide || height > SpriteTextures::kMaxSide) {
    log::Error("picture " + picture.path + ": " + std::to_string(width) + "x" +
               std::to_string(height) + " is larger than " +
               std::to_string(SpriteTextures::kMaxSide) + " pixels a side; drawn as its colour");
    return 0;
  }
  // The final 4 asks for RGBA whatever the source holds, matching the upload format below;
  // `channels` still receives the source's own count.
  stbi_uc* pixels =
      stbi_load_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    log::Error("picture " + picture.path + ": does not decode; drawn as its colour");
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // GL's default minifying filter expects mipmaps; none are made here, so the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  stbi_image_free(pixels);
  return texture;
}

}  // namespace

uint32_t SpriteTextures::Texture(const std::shared_ptr<const BinaryAsset>& picture) {
  if (!picture) return 0;
  auto it = textures_.find(picture.get());
  // The same address may hold a new picture once the old one is gone.
  if (it != textures_.end() && it->second.picture.lock() != picture) {
    if (it->second.texture) glDeleteTextures(1, &it->second.texture);
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    it = textures_.emplace(picture.get(), Entry{picture, Upload(*picture)}).first;
  }
  return it->second.texture;
}

void SpriteTextures::Sweep() {
  // Erasing gives back the next valid iterator, so the loop itself must not advance.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.picture.expired()) {
      ++it;
      continue;
    }
    if (it->second.texture) glDeleteTextures(1, &it->second.texture);
    it = textures_.erase(it);
  }
}

void SpriteTextures::Destroy() {
  for (auto& [key, entry] : textures_) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
  }
  textures_.clear();
}

}  // namespace zv
