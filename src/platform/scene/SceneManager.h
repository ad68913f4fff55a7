#pragma once
// SceneManager: loads named scenes (content/scenes/<Name>.scene.json) as the single scene, which
// replaces every loaded scene but the objects kept across scene loads, or added to the loaded ones.
// A load at once takes effect at the end of the frame; an asynchronous one reads and parses on a
// worker thread (or on the main thread, when the worker has not begun by the time it is needed:
// see SceneReadJob) and creates its objects on the main thread. An asynchronous load moves one
// stage a frame, so a loading bar shows it and a headless run takes the same frames every time:
//   frame after the request: file read     progress 0.45
//   next frame:              file parsed   progress 0.9
//   next frame:              scene built and active, progress 1, done
// (the main thread waits for the worker when it is behind, which only a huge scene makes it be).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/PrefabRef.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/SceneLoader.h"

namespace zv {

class GameObject;
class Scene;
class Transform;
class World;

class SceneManager : public WorldSystem {
 public:
  SceneManager(World& world, ContentFolder content);
  ~SceneManager() override;

  // The current world's scene manager, or nullptr when it has none.
  [[nodiscard]] static SceneManager* Get();

  // Reads content/project.json into the world's project settings.
  bool LoadProject(ContentErrors& errors);

  // Loads at the end of this frame.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads right now (start-up, tests); nullptr when it failed (errors added to errors()).
  Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads a loaded scene at the end of the frame.
  void UnloadScene(const std::string& name);
  // Releases assets nothing refers to any more; returns how many.
  size_t UnloadUnusedAssets() { return assets_.UnloadUnused(); }

  // A prefab instance under `parent` (or at the root of the active scene); nullptr on errors.
  GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);

  // Called after each scene is loaded and active.
  std::vector<std::function<void(Scene&, LoadSceneMode)>> onSceneLoaded;

  // Every content error met while loading at run time, in order.
  [[nodiscard]] const ContentErrors& errors() const { return errors_; }
  [[nodiscard]] const ContentFolder& content() const { return content_; }
  [[nodiscard]] AssetDatabase& assets() { return assets_; }
  [[nodiscard]] SceneLoader& loader() { return loader_; }
  [[nodiscard]] bool busy() const { return !pending_.empty() || !queued_.empty(); }

  void ActivateScenes(World& world) override;
  void EndOfFrame(World& world) override;

 private:
  struct Queued {
    std::string name;
    LoadSceneMode mode;
    bool unload;
  };
  // Content warnings of what was just built go to the log; the scene loads anyway.
  void LogWarnings();
  Scene* Finish(const std::string& name, LoadSceneMode mode,
                const std::shared_ptr<const nlohmann::json>& doc, ContentErrors parseErrors);

  World& world_;
  ContentFolder content_;
  AssetDatabase assets_;
  SceneLoader loader_;
  std::vector<Queued> queued_;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
  ContentErrors errors_;
};

}  // namespace zv
