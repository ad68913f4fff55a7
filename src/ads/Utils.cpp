/*
 * Builds the paths of the cross-promotion files and loads their pictures. Each path joins a kind's
 * name to the data folder through InFolder, and an empty path is taken here as a file that does
 * not exist. GetPromoSprite chains the two halves: GetImagePath for the path, then GetSprite for
 * reading and decoding.
 */
#include "ads/Utils.h"

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/PictureBytes.h"

namespace game {

// The names become parts of file names on disk, so after changing one, files saved under the old
// name are no longer found.
std::string InHouseName(InHouse kind) {
  switch (kind) {
    case InHouse::TopBanner:
      return "TopBanner";
    case InHouse::SmartBanner:
      return "SmartBanner";
    case InHouse::Icon:
      return "Icon";
    case InHouse::Big:
      return "Big";
    case InHouse::Native:
      return "Native";
    case InHouse::InhouseAd:
      return "InhouseAd";
    case InHouse::AppOpen:
      return "AppOpen";
  }
  // Reached by a value that no case lists.
  return "InhouseAd";
}

std::filesystem::path Utils::InFolder(const std::string& name) {
  // Without a data folder (tools, some tests) the views keep no files: every path is empty.
  std::optional<std::filesystem::path> folder = zv::DataFolder::Current();
  return folder ? *folder / name : std::filesystem::path();
}

std::filesystem::path Utils::GetSettingsFilePath(InHouse type) {
  return InFolder(InHouseName(type) + "_MoreApps.json");
}

bool Utils::ConfigFileExists(InHouse type) {
  // With an error code, is_regular_file answers false on a failed lookup instead of throwing.
  std::error_code ec;
  const std::filesystem::path file = GetSettingsFilePath(type);
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::filesystem::path Utils::GetImagePath(InHouse type, const std::string& id) {
  // InHouse::Icon with id "12" gives IconImage12.png.
  return InFolder(InHouseName(type) + "Image" + id + ".png");
}

std::optional<zv::Sprite> Utils::GetSprite(const std::filesystem::path& filePath) {
  if (filePath.empty()) return std::nullopt;
  std::optional<std::string> bytes = zv::AtomicFile::Read(filePath);
  // A file that gives no bytes ends here without a log line; the error below is for bytes that do
  // not decode.
  if (!bytes) return std::nullopt;
  std::string error;
  auto sprite = zv::PictureBytes::ToSprite(std::move(*bytes), filePath.filename().string(),
                                           kPixelsPerUnit, &error);
  if (!sprite) zv::log::Error("CrossPromo: picture " + filePath.filename().string() + ": " + error);
  return sprite;
}

std::optional<zv::Sprite> Utils::GetPromoSprite(InHouse type, const std::string& id) {
  return GetSprite(GetImagePath(type, id));
}

}  // namespace game
