#pragma once
// Where the cross-promotion views keep their files in the data folder, and the promotional
// pictures read back as sprites.

#include <filesystem>
#include <optional>
#include <string>

#include "ads/InHouse.h"
#include "platform/ui/Sprite.h"

namespace game {

class Utils {
 public:
  static constexpr float kPixelsPerUnit = 40;

  // The data folder's descriptor file of this kind: kind name + "_MoreApps.json".
  [[nodiscard]] static std::filesystem::path GetSettingsFilePath(InHouse type);
  [[nodiscard]] static bool ConfigFileExists(InHouse type);
  // The picture file of app `id`: kind name + "Image" + id + ".png". `id` must have passed
  // CrossPromoController::SafeId.
  [[nodiscard]] static std::filesystem::path GetImagePath(InHouse type, const std::string& id);
  // The picture in `filePath` as a sprite; nothing when the file is missing or does not decode
  // (logged).
  [[nodiscard]] static std::optional<zv::Sprite> GetSprite(const std::filesystem::path& filePath);
  [[nodiscard]] static std::optional<zv::Sprite> GetPromoSprite(InHouse type,
                                                                const std::string& id);

 private:
  [[nodiscard]] static std::filesystem::path InFolder(const std::string& name);
};

}  // namespace game
