/*
 * Checks values read from a runner script and, given a world, also looks up the objects, assets
 * and prefabs they name. The constructor picks the mode: world_ and scenes_ are either both null
 * or both set. Values that do not fit collect in errors_, references that lead to no fitting
 * object in missing_, so a caller has two lists to look at afterwards.
 */
#include "app/RunnerReadContext.h"

#include "app/ObjectLookup.h"
#include "platform/engine/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/SceneManager.h"

namespace app {

RunnerReadContext::RunnerReadContext(const zv::ProjectSettings& project) : project_(project) {}

RunnerReadContext::RunnerReadContext(zv::World& world, zv::SceneManager& scenes)
    : project_(world.project()), world_(&world), scenes_(&scenes) {}

void RunnerReadContext::Error(const std::string& path, const std::string& message) {
  errors_.push_back((path.empty() ? std::string() : path + ": ") + message);
}

// The form is checked in both modes, but assign runs only once an object was found and pick
// accepted it; otherwise the target is left untouched.
void RunnerReadContext::ResolveRef(const std::string& path, const std::string& refPath,
                                   const std::string& component, zv::RefPicker pick,
                                   std::function<void(zv::Object*)> assign) {
  if (!ObjectLookup::IsWellFormed(refPath)) {
    Error(path + "/ref", "expected a path to an object, got \"" + refPath + "\"");
    return;
  }
  if (!world_) return;  // checked only: the scenes are not loaded yet
  zv::GameObject* named = ObjectLookup::Find(*world_, refPath);
  if (!named) {
    missing_.push_back(path + ": \"" + refPath + "\" names no object");
    return;
  }
  std::string wanted;
  zv::Object* picked = pick(named, component, wanted);
  if (!picked) {
    missing_.push_back(path + ": expected " + wanted);
    return;
  }
  assign(picked);
}

// While only checking, a good path returns null too, so null alone does not mean failure; errors()
// tells the two apart.
std::shared_ptr<const zv::Asset> RunnerReadContext::LoadAsset(const std::string& path,
                                                              const std::string& assetPath) {
  if (!scenes_) {
    if (!zv::ContentFolder::IsSafeRelativePath(assetPath)) {
      Error(path, "expected a path inside content/assets, got \"" + assetPath + "\"");
    }
    return nullptr;
  }
  zv::ContentErrors errors;
  auto asset = scenes_->assets().Load(assetPath, project_, errors);
  for (const auto& e : errors) Error(path, e.ToString());
  // A null that came without a reason gets its own message, so at run time null never goes
  // unreported.
  if (!asset && errors.empty()) Error(path, "the asset \"" + assetPath + "\" is missing");
  return asset;
}

bool RunnerReadContext::CheckPrefab(const std::string& path, const std::string& name) {
  if (!zv::ContentFolder::IsSafeRelativePath(name)) {
    Error(path, "expected a prefab name, got \"" + name + "\"");
    return false;
  }
  // Without scenes, true says only that the name is well formed.
  if (!scenes_) return true;
  if (!scenes_->content().Exists(zv::ContentFolder::PrefabFile(name))) {
    Error(path, "expected a prefab in content/prefabs, \"" + name + "\" is not there");
    return false;
  }
  zv::ContentErrors errors;
  const bool ok = scenes_->loader().CheckPrefab(name, errors);
  for (const auto& e : errors) Error(path, e.ToString());
  return ok;
}

}  // namespace app
