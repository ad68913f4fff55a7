#pragma once
// Fades the player's head look-at in when the camera is behind the character and the character is
// nearly still, and out otherwise.

#include "core/IUpdateOptimizer.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class Camera;
class LookAtIK;
class Rigidbody;
}  // namespace zv

namespace game {

class LookAtIKHandler : public zv::Behaviour, public IUpdateOptimizer {
 public:
  zv::Ref<zv::Camera> camera;
  float viewAngle = 150;  // degrees
  zv::Ref<zv::LookAtIK> LIK;
  zv::Ref<zv::Rigidbody> PlayerBody;
  bool look = false;
  float w = 0;  // current weight 0..1

  void AddUpdate() override;
  void RemoveUpdate() override;
  // The look-weight step.
  void TickUpdate() override;

 protected:
  void Start() override;
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }
};

}  // namespace game
