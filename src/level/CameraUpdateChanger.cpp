/*
 * Writes the configured method straight into the brain of the live camera rig when a scene event
 * calls for it; without a rig or a brain the call changes nothing.
 */
#include "level/CameraUpdateChanger.h"

#include "level/CameraManager.h"
#include "platform/reflect/Registration.h"

namespace game {

void CameraUpdateChanger::ChangeCameraUpdateMode() {
  zv::Ref<CameraManager> cm = CameraManager::Instance();
  if (cm && cm->CameraBrain) cm->CameraBrain->updateMethod = m_UpdateMethod;
}

ZV_REGISTER_COMPONENT(CameraUpdateChanger, "CameraUpdateChanger",
                      field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod),
                      operation("ChangeCameraUpdateMode",
                                &CameraUpdateChanger::ChangeCameraUpdateMode));

}  // namespace game
