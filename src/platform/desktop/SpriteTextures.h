#pragma once
// SpriteTextures: the GL textures of the pictures Images show, decoded from the sprite's bytes
// (PNG or JPEG: content pictures and pictures downloaded at run time alike) the first time one is
// drawn. A texture lives as long as its picture: Sweep lets go of those whose picture is gone. A
// picture that does not decode, or is larger than kMaxSide, is logged once and drawn as its
// colour.
//
// Needs the player's GL context for Texture and Sweep.

#include <cstdint>
#include <map>
#include <memory>

namespace zv {

class BinaryAsset;

class SpriteTextures {
 public:
  // The longest side drawn, in pixels.
  static constexpr int kMaxSide = 4096;

  SpriteTextures() = default;
  ~SpriteTextures() = default;
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture of `picture` (a GL texture name), decoding it on first use; 0 when it cannot be
  // drawn.
  [[nodiscard]] uint32_t Texture(const std::shared_ptr<const BinaryAsset>& picture);
  // Deletes the textures whose pictures nobody holds any more.
  void Sweep();
  // Deletes every texture (before the GL context goes).
  void Destroy();
  [[nodiscard]] size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const BinaryAsset> picture;
    uint32_t texture = 0;  // 0: does not decode
  };
  std::map<const BinaryAsset*, Entry> textures_;
};

}  // namespace zv
