#pragma once
// Builds scenes and prefab instances from their JSON, in two passes: every object and component
// is created and its fields read (references recorded), then every reference is resolved. Nothing
// gets Awake before the whole scene or instance is built.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentFolder.h"

namespace zv {

class GameObject;
class Scene;
class Transform;
class World;

class SceneLoader {
 public:
  SceneLoader(World& world, const ContentFolder& content, AssetDatabase& assets)
      : world_(world), content_(content), assets_(assets) {}

  // Builds a scene document into a new scene of the world, not yet activated. On errors the
  // partial scene is removed and nullptr returned.
  Scene* BuildScene(const std::string& name, const nlohmann::json& doc, ContentErrors& errors);
  // Creates an instance of a prefab under `parent`, or as a root of `scene` (the active scene when
  // nullptr); it goes through Awake/OnEnable at once when its scene is loaded.
  GameObject* Instantiate(const std::string& prefab, Transform* parent, Scene* scene,
                          ContentErrors& errors);
  // Reads a prefab file once (cached) and checks it builds; false after adding errors.
  bool CheckPrefab(const std::string& prefab, ContentErrors& errors);
  // A check's outcome once known (true while it is under way, so a prefab that names itself is
  // stopped by the depth limit); nullopt before its first check.
  [[nodiscard]] std::optional<bool> PrefabChecked(const std::string& prefab) const;
  void SetPrefabChecked(const std::string& prefab, bool ok) { prefabChecked_[prefab] = ok; }
  // The parsed prefab document, or nullptr after adding errors.
  const nlohmann::json* PrefabDocument(const std::string& prefab, ContentErrors& errors);

  // Warnings of the content built so far (they do not stop a build); the caller reports them.
  void AddWarning(ContentError warning) { warnings_.push_back(std::move(warning)); }
  [[nodiscard]] ContentErrors TakeWarnings() { return std::exchange(warnings_, {}); }

  [[nodiscard]] World& world() { return world_; }
  [[nodiscard]] const ContentFolder& content() const { return content_; }
  [[nodiscard]] AssetDatabase& assets() { return assets_; }

 private:
  World& world_;
  const ContentFolder& content_;
  AssetDatabase& assets_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> prefabs_;
  std::map<std::string, bool> prefabChecked_;
  ContentErrors warnings_;
};

}  // namespace zv
