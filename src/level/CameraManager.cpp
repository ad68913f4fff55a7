#include "level/CameraManager.h"

#include "core/InstanceLookup.h"
#include "platform/camera/Camera.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<CameraManager> CameraManager::instance_;

zv::Ref<CameraManager> CameraManager::Instance() {
  return StoredOrFound(instance_);
}

void CameraManager::Awake() {
  StoreIfNone(instance_, this);
}

ZV_REGISTER_COMPONENT(CameraManager, "CameraManager",
                      field("InitFromGameManager", &CameraManager::InitFromGameManager),
                      field("camera", &CameraManager::camera));

}  // namespace game
