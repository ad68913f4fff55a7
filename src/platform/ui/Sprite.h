#pragma once
// Sprite: the picture an Image shows, written in content as { "asset": "ui/Panel.png" }. For now
// it holds the PNG file as loaded (its bytes); decoding arrives with the renderer.

#include <memory>
#include <string>

#include "platform/reflect/Codec.h"
#include "platform/scene/AssetDatabase.h"

namespace zv {

struct Sprite {
  // The PNG file asset, or nullptr for none.
  std::shared_ptr<const BinaryAsset> picture;
  // Known for pictures decoded at run time (PictureBytes); 0 for content pictures.
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100;

  // Whether no picture is set.
  [[nodiscard]] bool empty() const { return picture == nullptr; }
  // The picture's path relative to content/assets, or "" for none.
  [[nodiscard]] std::string path() const { return picture ? picture->path : std::string(); }
};

// Reads { "asset": "<name>.png" } or null; any other kind of asset is an error.
template <>
struct Codec<Sprite> {
  // Loads the named picture; reports anything else at `path`.
  static bool Read(Sprite& out, const Json& j, ReadContext& ctx, const std::string& path);
  // The picture's path in quotes, or none.
  static std::string Print(const Sprite& v) { return v.empty() ? "none" : QuoteString(v.path()); }
  // What content must write.
  static std::string Expected() { return "a picture { \"asset\": \"<name>.png\" }"; }
};

}  // namespace zv
