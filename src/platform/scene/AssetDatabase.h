#pragma once
// Loads assets from content/assets once and shares them. JSON assets name their kind in "type":
// registered data assets are read field by field, other kinds through loaders modules register.
// Other files are read by extension (.png, .wav, ...). Assets nothing holds any more are released
// by UnloadUnused.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/Asset.h"
#include "platform/reflect/ReadContext.h"
#include "platform/scene/ContentFolder.h"

namespace zv {

// Raw bytes of a file asset whose kind has no loader of its own yet.
class BinaryAsset : public Asset {
 public:
  std::string bytes;
};

class AssetDatabase {
 public:
  // Reads a JSON asset of one kind; reports problems through ctx (paths inside the asset file).
  using JsonLoader =
      std::function<std::shared_ptr<Asset>(const nlohmann::json& doc, ReadContext& ctx)>;
  // Reads a file asset from its bytes; returns nullptr after adding an error.
  using FileLoader = std::function<std::shared_ptr<Asset>(
      const std::string& bytes, const std::string& file, ContentErrors& errors)>;

  explicit AssetDatabase(const ContentFolder& content) : content_(content) {}

  // Loads (or returns the loaded) asset at `assetPath`, relative to content/assets.
  std::shared_ptr<const Asset> Load(const std::string& assetPath, const ProjectSettings& project,
                                    ContentErrors& errors);
  // Drops every asset only the database still holds; returns how many went.
  size_t UnloadUnused();
  [[nodiscard]] size_t LoadedCount() const { return loaded_.size(); }

  static void RegisterJsonLoader(const std::string& kind, JsonLoader loader);
  static void RegisterFileLoader(const std::string& extension, FileLoader loader);
  [[nodiscard]] static bool IsKnownFileExtension(const std::string& extension);

 private:
  std::shared_ptr<Asset> LoadJson(const std::string& assetPath, const std::string& text,
                                  const ProjectSettings& project, ContentErrors& errors);

  const ContentFolder& content_;
  std::map<std::string, std::shared_ptr<const Asset>> loaded_;
  std::vector<std::string> loading_;  // guards against assets that name each other in a loop
};

}  // namespace zv
