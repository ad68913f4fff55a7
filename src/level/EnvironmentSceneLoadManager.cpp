#include "level/EnvironmentSceneLoadManager.h"

#include "core/GameManager.h"
#include "core/InstanceLookup.h"
#include "level/ActivityManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"

namespace game {

zv::Ref<EnvironmentSceneLoadManager> EnvironmentSceneLoadManager::instance_;

zv::Ref<EnvironmentSceneLoadManager> EnvironmentSceneLoadManager::Instance() {
  return StoredOrFound(instance_);
}

void EnvironmentSceneLoadManager::Awake() {
  StoreIfNone(instance_, this);
  Init();
}

void EnvironmentSceneLoadManager::Init() {
  if (Env) Env->SetActive(true);
  if (zv::SceneManager* scenes = zv::SceneManager::Get()) scenes->UnloadUnusedAssets();
  StartRoutine(LoadAdditive("Controller"));
}

void EnvironmentSceneLoadManager::LoadScene(std::string str) {
  StartRoutine(LoadAdditive(std::move(str)));
}

zv::Routine EnvironmentSceneLoadManager::LoadAdditive(std::string sceneName) {
  zv::Time::SetTimeScale(1);
  zv::SceneManager* scenes = zv::SceneManager::Get();
  if (!scenes) {
    zv::log::Error("EnvironmentSceneLoadManager: no scene manager to load " + sceneName);
    co_return;
  }
  operation = scenes->LoadSceneAsync(sceneName, zv::LoadSceneMode::Additive);
  while (!operation->isDone()) co_await zv::NextFrame();
  // The controller's managers may take a frame to appear; keep looking until they do.
  while (!GameManager::Instance()) co_await zv::NextFrame();
  // The level's activity starts once. A scene added later (more scenery, a demo) must not switch
  // the running activity off and on again: that would put the teacher back at the start, replay
  // its opening and, after a finished level has moved the level index on, start the next level in
  // place.
  if (activityStarted_) co_return;
  if (zv::Ref<ActivityManager> activities = ActivityManager::Instance()) {
    activityStarted_ = true;
    activities->Init();
  } else {
    zv::log::Error("EnvironmentSceneLoadManager: the loaded scenes hold no ActivityManager");
  }
}

ZV_REGISTER_COMPONENT(EnvironmentSceneLoadManager, "EnvironmentSceneLoadManager",
                      field("Env", &EnvironmentSceneLoadManager::Env),
                      operation("Init", &EnvironmentSceneLoadManager::Init),
                      operation("LoadScene", &EnvironmentSceneLoadManager::LoadScene));

}  // namespace game
