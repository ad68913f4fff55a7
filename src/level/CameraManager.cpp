#include "level/CameraManager.h"

#include "platform/camera/Camera.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<CameraManager> CameraManager::instance_;

zv::Ref<CameraManager> CameraManager::Instance() {
  if (!instance_) {
    if (zv::World* w = zv::World::TryCurrent()) instance_ = w->FindObjectOfType<CameraManager>();
  }
  return instance_;
}

void CameraManager::Awake() {
  if (!instance_) instance_ = this;
}

ZV_REGISTER_COMPONENT(CameraManager, "CameraManager",
                      field("InitFromGameManager", &CameraManager::InitFromGameManager),
                      field("camera", &CameraManager::camera));

}  // namespace game
