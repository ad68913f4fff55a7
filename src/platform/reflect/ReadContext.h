#pragma once
// What a field reader needs from whoever is reading: error reporting with the JSON path, reference
// resolution, assets and prefabs. The scene loader resolves references after the whole file is
// built; the runner resolves them at once.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace zv {

using Json = nlohmann::json;

class Asset;
class GameObject;
class Object;
struct ProjectSettings;

// Picks the referenced object or component from the object a path names; sets `error` (what was
// expected) and returns nullptr when it does not fit.
using RefPicker =
    std::function<Object*(GameObject* named, const std::string& component, std::string& error)>;

class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // One content error: `path` is the JSON pointer, `message` says what was expected.
  virtual void Error(const std::string& path, const std::string& message) = 0;
  // Content that loads but will not work as its author may expect; it does not fail the read.
  // Readers that keep no warnings drop it.
  virtual void Warning(const std::string& path, const std::string& message) {}
  // Asks for `refPath` to be resolved; `assign` receives the picked object (never nullptr).
  virtual void ResolveRef(const std::string& path, const std::string& refPath,
                          const std::string& component, RefPicker pick,
                          std::function<void(Object*)> assign) = 0;
  // Loads an asset relative to content/assets; nullptr after reporting an error.
  virtual std::shared_ptr<const Asset> LoadAsset(const std::string& path,
                                                 const std::string& assetPath) = 0;
  // Checks that content/prefabs/<name>.prefab.json exists and is sound.
  virtual bool CheckPrefab(const std::string& path, const std::string& name) = 0;
  [[nodiscard]] virtual const ProjectSettings& Project() const = 0;
};

// A short excerpt of a JSON value for error messages.
[[nodiscard]] std::string JsonExcerpt(const Json& j);

}  // namespace zv
