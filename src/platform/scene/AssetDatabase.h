#pragma once
// Loads assets from content/assets once and shares them. JSON assets name their kind in "type":
// registered data assets are read field by field, other kinds through loaders modules register.
// Other files are read by the loader of their extension (.png, .wav, ...). Assets nothing holds
// any more are released by UnloadUnused.
//
// A module registers its asset kinds beside its loader, at the end of the loader's .cpp:
//
//   ZV_REGISTER_ASSET_KIND("Material", &Material::Parse);       // JSON with "type": "Material"
//   ZV_REGISTER_ASSET_FILE(".wav", &AudioClip::FromWav);         // files by their extension
//   ZV_REGISTER_ASSET_FILE(".obj", nullptr);                     // kept as raw bytes

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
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
  // Kinds and extensions that two modules registered a loader for (a programmer error: the one
  // that reads the files would depend on start-up order); empty in a sound build.
  [[nodiscard]] static const std::vector<std::string>& LoadersRegisteredTwice();
  // What the macros below expand to: `parse` returns any pointer to an asset (nullptr after
  // reporting); a null file loader keeps the file's bytes as a BinaryAsset.
  template <class Parse>
  static bool AddJsonKind(const char* kind, Parse parse) {
    RegisterJsonLoader(kind, [parse](const nlohmann::json& doc, ReadContext& ctx) {
      return std::shared_ptr<Asset>(parse(doc, ctx));
    });
    return true;
  }
  template <class Parse>
  static bool AddFileKind(const char* extension, Parse parse) {
    if constexpr (std::is_null_pointer_v<Parse>) {
      RegisterFileLoader(extension, {});
    } else {
      RegisterFileLoader(extension, [parse](const std::string& bytes, const std::string& file,
                                            ContentErrors& errors) {
        return std::shared_ptr<Asset>(parse(bytes, file, errors));
      });
    }
    return true;
  }

 private:
  std::shared_ptr<Asset> LoadJson(const std::string& assetPath, std::string text,
                                  const ProjectSettings& project, ContentErrors& errors);

  const ContentFolder& content_;
  std::map<std::string, std::shared_ptr<const Asset>> loaded_;
  std::vector<std::string> loading_;  // guards against assets that name each other in a loop
};

}  // namespace zv

#define ZV_ASSET_CAT_INNER(a, b) a##b
#define ZV_ASSET_CAT(a, b) ZV_ASSET_CAT_INNER(a, b)
#define ZV_REGISTER_ASSET_KIND(Kind, Parse)                                    \
  [[maybe_unused]] static const bool ZV_ASSET_CAT(zvAssetKind_, __COUNTER__) = \
      ::zv::AssetDatabase::AddJsonKind(Kind, Parse)
#define ZV_REGISTER_ASSET_FILE(Extension, Parse)                               \
  [[maybe_unused]] static const bool ZV_ASSET_CAT(zvAssetFile_, __COUNTER__) = \
      ::zv::AssetDatabase::AddFileKind(Extension, Parse)
