#pragma once
// Reads the touch controls once per tick and turns them into a camera-relative move for the
// player's CharacterController.

#include <glm/glm.hpp>

#include "core/IUpdateOptimizer.h"
#include "core/PlayerControl.h"

namespace game {

class CharacterController;

class ControllerInputManager : public PlayerControl, public IUpdateOptimizer {
 public:
  zv::Ref<CharacterController> m_Character;
  zv::Ref<zv::Transform> m_Cam;  // the camera the stick is relative to; world axes when none
  glm::vec3 m_CamForward{0.0f};
  glm::vec3 m_Move{0.0f};
  bool m_Jump = false;
  bool m_Run = false;

  // Finds the camera (through the camera rig when none is set) and the character.
  void Init();
  void AddUpdate() override;
  void RemoveUpdate() override;
  void TickUpdate() override { InputHandler(); }
  // One input step: the sticks and buttons to a move for the character.
  void InputHandler();

 protected:
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }
  void Start() override;
};

}  // namespace game
