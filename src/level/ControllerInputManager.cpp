/*
 * Each tick reads the sticks and buttons, turns them into a world-space move relative to the
 * camera's view and passes it to the character. Ticks are registered while the component is
 * enabled, and Init supplies the camera and character they use.
 */
#include "level/ControllerInputManager.h"

#include "core/GameManager.h"
#include "level/CameraManager.h"
#include "level/CharacterController.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registration.h"

namespace game {

void ControllerInputManager::Start() {
  m_Run = true;
  Init();
}

void ControllerInputManager::Init() {
  if (!m_Cam) {
    zv::Ref<CameraManager> rig = CameraManager::Instance();
    // The view the brain renders: the stick pushes the teacher away from it.
    if (rig && rig->camera) {
      m_Cam = rig->camera->transform();
    } else if (rig && rig->CameraBrain) {
      m_Cam = rig->CameraBrain->transform();
    }
  }
  m_Character = GetComponent<CharacterController>();
}

void ControllerInputManager::AddUpdate() {
  GameManager::AddTick(MulticastCallback::Make<&ControllerInputManager::TickUpdate>(this),
                       "ControllerInputManager");
}

void ControllerInputManager::RemoveUpdate() {
  // Must name the same method and object as AddUpdate, since that pair identifies the tick to
  // remove.
  GameManager::RemoveTick(MulticastCallback::Make<&ControllerInputManager::TickUpdate>(this));
}

void ControllerInputManager::InputHandler() {
  if (!m_Character) return;
  if (!CanControl) {
    // A zero move is still sent, so ground checks, landing and animation continue while the player
    // has no control.
    m_Character->Move(glm::vec3(0.0f), false);
    return;
  }
  const float h = zv::Input::GetAxisRaw("Horizontal");
  const float v = zv::Input::GetAxisRaw("Vertical");
  m_Jump = zv::Input::GetButtonDown("Jump");
  if (m_Cam) {
    glm::vec3 flat = m_Cam->forward();
    flat.y = 0;
    // Normalizing after dropping the height keeps a tilted camera from slowing the move: (0, -0.6,
    // 0.8) becomes (0, 0, 1). A vertical view has no flat direction and gives zero.
    m_CamForward = glm::length(flat) > 1e-6f ? glm::normalize(flat) : glm::vec3(0.0f);
    m_Move = v * m_CamForward + h * m_Cam->right();
  } else {
    m_Move = v * glm::vec3(0, 0, 1) + h * glm::vec3(1, 0, 0);
  }
  if (zv::Input::GetButtonDown("Run")) m_Run = !m_Run;
  // Halving keeps walking below the character's 0.75 run threshold, even on a full diagonal: 1.41
  // becomes about 0.71.
  if (!m_Run) m_Move *= 0.5f;
  m_Character->Move(m_Move, m_Jump);
  m_Jump = false;
}

ZV_REGISTER_COMPONENT(ControllerInputManager, "ControllerInputManager",
                      field("m_Character", &ControllerInputManager::m_Character),
                      field("m_Cam", &ControllerInputManager::m_Cam),
                      field("m_CamForward", &ControllerInputManager::m_CamForward),
                      field("m_Move", &ControllerInputManager::m_Move),
                      field("m_Jump", &ControllerInputManager::m_Jump),
                      field("m_Run", &ControllerInputManager::m_Run),
                      operation("Init", &ControllerInputManager::Init));

}  // namespace game
