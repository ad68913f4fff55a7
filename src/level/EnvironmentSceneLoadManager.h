#pragma once
// The level's environment scene: adds the shared "Controller" scene to itself and starts the
// level's activity once the controller's GameManager is up. Scenes added later through LoadScene
// leave the running activity alone.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {
class AsyncOperation;
}

namespace game {

class EnvironmentSceneLoadManager : public zv::Behaviour {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<EnvironmentSceneLoadManager> Instance();

  zv::Ref<zv::GameObject> Env;                    // the environment's root, shown at once
  std::shared_ptr<zv::AsyncOperation> operation;  // the additive load in progress

  // Shows the environment, releases unused assets and adds the "Controller" scene.
  void Init();
  // Adds the named scene to the loaded ones (for scene bindings); starts the level's activity only
  // when none was started yet.
  void LoadScene(std::string str);

 protected:
  void Awake() override;

 private:
  zv::Routine LoadAdditive(std::string sceneName);
  bool activityStarted_ = false;
  static zv::Ref<EnvironmentSceneLoadManager> instance_;
};

}  // namespace game
