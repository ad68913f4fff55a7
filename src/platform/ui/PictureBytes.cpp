#include "platform/ui/PictureBytes.h"

#include <limits>
#include <memory>

// The decoder comes with the system's stb library (linked through the desktop UI library).
#include <stb/stb_image.h>

#include "platform/scene/AssetDatabase.h"

namespace zv {

std::optional<Sprite> PictureBytes::ToSprite(std::string bytes, const std::string& name,
                                             float pixelsPerUnit, std::string* error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  const bool png = bytes.starts_with("\x89PNG");
  const bool jpeg = bytes.starts_with("\xFF\xD8");
  if (!(png || jpeg) || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                             static_cast<int>(bytes.size()), &width, &height, &channels)) {
    if (error) *error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  // The header alone decides what the decoder allocates: a few bytes can claim gigabytes.
  if (static_cast<long long>(width) * height > kMaxPixels) {
    if (error) {
      *error = std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
               std::to_string(kMaxPixels) + " in all";
    }
    return std::nullopt;
  }
  // The header alone can lie: decode it whole once.
  stbi_uc* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "does not decode";
    return std::nullopt;
  }
  stbi_image_free(pixels);
  auto asset = std::make_shared<BinaryAsset>();
  asset->path = name;
  asset->bytes = std::move(bytes);
  Sprite sprite;
  sprite.picture = std::move(asset);
  sprite.width = width;
  sprite.height = height;
  sprite.pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

namespace {

// Picture assets are checked when they load (so `zelvora check` finds one that does not decode),
// and kept as their bytes until a sprite decodes them.
BinaryAsset* LoadPicture(const std::string& bytes, const std::string& file, ContentErrors& errors) {
  std::string why;
  if (!PictureBytes::ToSprite(bytes, file, 100, &why)) {
    errors.push_back({file, "", "expected a PNG or JPEG picture (" + why + ")"});
    return nullptr;
  }
  auto* picture = new BinaryAsset();
  picture->bytes = bytes;
  picture->kind = "png";
  return picture;
}

}  // namespace

ZV_REGISTER_ASSET_FILE(".png", &LoadPicture);

}  // namespace zv
