/*
 * Turns asset paths into shared, read-only objects, each kept under its path so that later
 * requests get the same one. Load() reads the file and picks a reader by extension; JSON goes on
 * to LoadJson(), which picks again by "type" and may come back into Load() through
 * AssetReadContext for the assets it names. The loader tables serve the whole process and must be
 * filled before a file that needs them is loaded. Failures are not kept, so a failed asset is read
 * again at its next request.
 */
#include "platform/scene/AssetDatabase.h"

#include <algorithm>
#include <filesystem>

#include "platform/reflect/Registry.h"

namespace zv {
namespace {

// A local static is built at the first call, so registrations that run during static
// initialisation of other .cpp files find the table ready, whatever their order.
std::map<std::string, AssetDatabase::JsonLoader>& JsonLoaders() {
  static std::map<std::string, AssetDatabase::JsonLoader> loaders;
  return loaders;
}

std::map<std::string, AssetDatabase::FileLoader>& FileLoaders() {
  static std::map<std::string, AssetDatabase::FileLoader> loaders;
  return loaders;
}

// "a .json, .obj, .png or .wav asset": every kind of file the database reads.
std::string KnownExtensions() {
  std::vector<std::string> all{".json"};
  for (const auto& [extension, loader] : FileLoaders()) all.push_back(extension);
  std::string s;
  for (size_t i = 0; i < all.size(); ++i) {
    s += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i];
  }
  return "a " + s + " asset";
}

// Reading inside an asset: other assets may be named, scene objects may not.
class AssetReadContext : public ReadContext {
 public:
  AssetReadContext(AssetDatabase& db, const ProjectSettings& project, std::string file,
                   ContentErrors& errors)
      : db_(db), project_(project), file_(std::move(file)), errors_(errors) {}
  void Error(const std::string& path, const std::string& message) override {
    errors_.push_back({file_, path, message});
  }
  void ResolveRef(const std::string& path, const std::string&, const std::string&, RefPicker,
                  std::function<void(Object*)>) override {
    Error(path, "expected no object reference: assets cannot name scene objects");
  }
  std::shared_ptr<const Asset> LoadAsset(const std::string& path,
                                         const std::string& assetPath) override {
    // Load() can return null without a message, when a loader gives up silently. Comparing the
    // error count adds one at the naming place just for that case, so one failure is not told
    // twice.
    const size_t before = errors_.size();
    auto a = db_.Load(assetPath, project_, errors_);
    if (!a && errors_.size() == before) Error(path, "the asset \"" + assetPath + "\" is missing");
    return a;
  }
  bool CheckPrefab(const std::string& path, const std::string& name) override {
    Error(path, "expected no prefab inside an asset");
    return false;
  }
  const ProjectSettings& Project() const override { return project_; }

 private:
  AssetDatabase& db_;
  const ProjectSettings& project_;
  std::string file_;
  ContentErrors& errors_;
};

// Two loaders for one kind or extension: which one reads the files would depend on start-up order.
std::vector<std::string>& Clashes() {
  static std::vector<std::string> clashes;
  return clashes;
}

}  // namespace

void AssetDatabase::RegisterJsonLoader(const std::string& kind, JsonLoader loader) {
  // Looked up before the assignment, which would itself create the entry. The later loader
  // replaces the earlier one; the clash is noted, not refused.
  if (JsonLoaders().count(kind) > 0) Clashes().push_back("the asset kind \"" + kind + "\"");
  JsonLoaders()[kind] = std::move(loader);
}

void AssetDatabase::RegisterFileLoader(const std::string& extension, FileLoader loader) {
  if (FileLoaders().count(extension) > 0)
    Clashes().push_back("the extension \"" + extension + "\"");
  FileLoaders()[extension] = std::move(loader);
}

const std::vector<std::string>& AssetDatabase::LoadersRegisteredTwice() {
  return Clashes();
}

bool AssetDatabase::IsKnownFileExtension(const std::string& extension) {
  return extension == ".json" || FileLoaders().count(extension) > 0;
}

std::shared_ptr<const Asset> AssetDatabase::Load(const std::string& assetPath,
                                                 const ProjectSettings& project,
                                                 ContentErrors& errors) {
  if (auto it = loaded_.find(assetPath); it != loaded_.end()) return it->second;
  const std::string file = ContentFolder::AssetFile(assetPath);
  // loading_ holds the JSON assets being read further up the call stack. If a.json names b.json
  // and b.json names a.json, it is [a.json, b.json] when a.json is asked for again, and the
  // recursion ends here with an error.
  if (std::find(loading_.begin(), loading_.end(), assetPath) != loading_.end()) {
    errors.push_back({file, "", "the asset names itself through other assets"});
    return nullptr;
  }
  auto text = content_.ReadText(file, errors);
  if (!text) return nullptr;
  const std::string ext = std::filesystem::path(assetPath).extension().string();
  std::shared_ptr<Asset> asset;
  if (ext == ".json") {
    loading_.push_back(assetPath);
    asset = LoadJson(assetPath, std::move(*text), project, errors);
    loading_.pop_back();
  } else if (auto it = FileLoaders().find(ext); it != FileLoaders().end()) {
    // An extension registered with an empty loader is still a known one: the bytes are kept as
    // they are, and ".obj" gives the kind "obj".
    if (it->second) {
      asset = it->second(*text, file, errors);
    } else {
      auto bin = std::make_shared<BinaryAsset>();
      bin->bytes = std::move(*text);
      bin->kind = ext.substr(1);
      asset = bin;
    }
  } else {
    errors.push_back({file, "", "expected " + KnownExtensions()});
  }
  if (!asset) return nullptr;
  asset->path = assetPath;
  loaded_[assetPath] = asset;
  return asset;
}

std::shared_ptr<Asset> AssetDatabase::LoadJson(const std::string& assetPath, std::string text,
                                               const ProjectSettings& project,
                                               ContentErrors& errors) {
  const std::string file = ContentFolder::AssetFile(assetPath);
  const auto doc = content_.ParseDocument(std::move(text), file, errors);
  if (!doc) return nullptr;
  // The order of the tests matters: the JSON library's const [] must not be used on a non-object
  // or for an absent key.
  if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
    errors.push_back({file, "/type", "expected the asset's kind as a string in \"type\""});
    return nullptr;
  }
  const std::string kind = (*doc)["type"].get<std::string>();
  AssetReadContext ctx(*this, project, file, errors);
  const size_t before = errors.size();
  std::shared_ptr<Asset> asset;
  if (auto it = JsonLoaders().find(kind); it != JsonLoaders().end()) {
    asset = it->second(*doc, ctx);
  } else if (const TypeInfo* t = Registry::Get().Find(kind); t && t->kind == TypeKind::DataAsset) {
    asset = std::const_pointer_cast<Asset>(t->createAsset());
    t->ReadFields(t->castAsset(asset.get()), *doc, ctx, "", {"type"});
  } else {
    errors.push_back({file, "/type", "\"" + kind + "\" is not an asset kind"});
    return nullptr;
  }
  // Nested loads add to the same list, so an asset that names a broken one fails too, even when
  // its own loader returned an object.
  if (!asset || errors.size() != before) return nullptr;
  asset->kind = kind;
  return asset;
}

size_t AssetDatabase::UnloadUnused() {
  size_t dropped = 0;
  // Releasing one asset may release the assets it held; repeat until nothing changes.
  for (bool again = true; again;) {
    again = false;
    for (auto it = loaded_.begin(); it != loaded_.end();) {
      // A count of 1 is the map's own pointer. If b.json is the last holder of a.png, the first
      // pass steps over a.png (count 2) and drops b.json, the second drops a.png, and the third
      // finds nothing and ends the loop.
      if (it->second.use_count() == 1) {
        it = loaded_.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

}  // namespace zv
