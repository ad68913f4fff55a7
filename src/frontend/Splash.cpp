/*
 * Start schedules Load by its name, which matches the operation registered below, and Load then
 * swaps the scene or logs an error when there is no scene manager.
 */
#include "frontend/Splash.h"

#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"

namespace game {

void Splash::Start() {
  Invoke("Load", 10);
}

void Splash::Load() {
  if (zv::SceneManager* scenes = zv::SceneManager::Get()) {
    scenes->LoadScene(scene_name, zv::LoadSceneMode::Single);
  } else {
    zv::log::Error("Splash: no scene manager to load " + scene_name);
  }
}

ZV_REGISTER_COMPONENT(Splash, "Splash", field("scene_name", &Splash::scene_name).Required(),
                      operation("Load", &Splash::Load));

}  // namespace game
