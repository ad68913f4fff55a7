#pragma once
// VirtualCamera: one candidate view for the rendering camera. The CameraBrain on the rendering
// camera shows the live virtual camera of highest priority (live = enabled and active in the
// hierarchy; among equal priorities the one that went live last) and blends to it when that
// changes.
//
// Pose: without a follow target the camera sits where its own transform is; with one it keeps
// `followOffset` (world axes) from the target and moves its own transform there. With an aim target
// it turns to face the target's position; without one it keeps its own rotation. The pose is
// computed when a brain updates the camera (see CameraBrain for when), so a camera that no brain
// shows does not move.
//
// Shake: a virtual camera hears every impulse (ImpulseSource) scaled by `impulseGain`; the shake is
// added to what it shows, never to its own transform.

#include <cstdint>

#include "platform/camera/CameraState.h"
#include "platform/engine/Behaviour.h"

namespace zv {

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;          // the live camera of highest priority is shown
  float fieldOfView = 60.0f;  // lens, vertical degrees [Limits: 0 < value < 180]
  Ref<Transform> follow;      // target the camera moves with; none: it stays put
  Ref<Transform> lookAt;      // target the camera faces; none: it keeps its rotation
  glm::vec3 followOffset{0.0f, 2.0f, -5.0f};  // from the follow target, metres, world axes
  float impulseGain = 1.0f;                   // how strongly impulses shake it; 0 ignores them

  // Enabled and active in the hierarchy.
  [[nodiscard]] bool IsLive() const { return isActiveAndEnabled(); }
  // Grows each time a camera goes live: the larger, the more recently it went live.
  [[nodiscard]] uint64_t activationStamp() const { return activationStamp_; }
  // Whether a target it tracks is moved by the physics step (a body on it or above it).
  [[nodiscard]] bool IsPhysicsDriven() const;

  // Brings the pose up to date for an update of `deltaTime` seconds; once per update `stamp`
  // (the brain passes the same stamp to every camera it updates in one pass).
  void UpdateState(float deltaTime, uint64_t stamp);
  // Whether it was updated since it last went live.
  [[nodiscard]] bool hasState() const { return lastUpdate_ != 0; }
  // The pose of the last update, shake included.
  [[nodiscard]] const CameraState& State() const { return state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The pose without shake; moves the own transform where the targets say.
  virtual CameraState ComputePose(float deltaTime);
  // Turns `pose` to face the aim target, when there is one.
  void AimAt(CameraState& pose, const Transform* target) const;
  // Turns `pose` to face `point`.
  static void AimAtPoint(CameraState& pose, const glm::vec3& point);

 private:
  CameraState state_;
  uint64_t activationStamp_ = 0;
  uint64_t lastUpdate_ = 0;
};

}  // namespace zv
