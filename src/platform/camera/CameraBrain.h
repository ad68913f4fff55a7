#pragma once
// CameraBrain: sits on the rendering Camera's object and moves that camera to what the virtual
// cameras ask for. It shows the live virtual camera of highest priority (the one that went live
// last among equals). When that camera changes it blends, with the default blend as it is at the
// moment of the change, from what it showed at that moment (a blend cut short by a third camera
// therefore goes on from wherever it was, without a jump) to the new camera, which keeps moving
// during the blend. The first camera it ever shows, and a cut blend, show at once.
//
// An override (used by cut-scene tracks) replaces the choice by priority: it shows camera `to` at
// `weight` over camera `from` (none: over the priority choice). The newest override wins; when the
// last one is released the brain blends back to the priority choice with the default blend.
//
// Update method, when the cameras' poses, the choice and the blend advance:
//   FixedUpdate  in every physics step (after the step), by the fixed delta; none in a frame
//                without a step.
//   LateUpdate   once per frame after LateUpdate, by the frame's scaled delta.
//   SmartUpdate  each shown camera whose follow or aim target is moved by physics in the physics
//                step, the others and the choice and blend once per frame.
// The rendering camera itself is moved once per frame, at the camera phase (10) of the frame.

#include <array>
#include <cstdint>

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraState.h"
#include "platform/engine/Behaviour.h"

namespace zv {

class Camera;
class VirtualCamera;

enum class CameraUpdateMethod { FixedUpdate = 0, LateUpdate = 1, SmartUpdate = 2 };

class CameraBrain : public Behaviour {
 public:
  CameraBlendDefinition defaultBlend;  // ease-in-out over 2 s
  CameraUpdateMethod updateMethod = CameraUpdateMethod::SmartUpdate;

  // The virtual camera shown (the one blended to, during a blend), or none.
  [[nodiscard]] VirtualCamera* activeCamera() const;
  [[nodiscard]] Ref<VirtualCamera> activeCameraRef() const;
  [[nodiscard]] bool isBlending() const;
  // What the brain shows, as of its last update.
  [[nodiscard]] const CameraState& Output() const { return output_; }

  // Shows `to` at `weight` (0..1) over `from` (none: over the priority choice) until released.
  // Pass the id it returned the last time to move the same override; -1 makes a new one.
  int SetCameraOverride(int id, Ref<VirtualCamera> from, Ref<VirtualCamera> to, float weight);
  void ReleaseCameraOverride(int id);

  // Called by the camera system.
  void FixedStep(float fixedDelta, uint64_t stamp);
  void FrameStep(float deltaTime, uint64_t stamp);
  void ApplyToCamera();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Override {
    int id = -1;  // -1: slot free
    Ref<VirtualCamera> from;
    Ref<VirtualCamera> to;
    float weight = 0.0f;
  };
  static constexpr size_t kMaxOverrides = 4;

  [[nodiscard]] VirtualCamera* ChooseByPriority() const;
  [[nodiscard]] const Override* TopOverride() const;
  void UpdateCamera(VirtualCamera* cam, float deltaTime, uint64_t stamp, bool fixedStep) const;
  // Chooses, blends and computes the output, updating the cameras that belong to this pass.
  void Advance(float deltaTime, uint64_t stamp, bool fixedStep);
  void SwitchTo(VirtualCamera* next);

  Ref<VirtualCamera> active_;
  bool hasShown_ = false;
  bool overriding_ = false;
  CameraState output_;
  // The blend in progress: from a still snapshot to the active camera.
  bool blending_ = false;
  CameraState blendFrom_;
  CameraBlendDefinition blend_;
  float blendElapsed_ = 0.0f;
  std::array<Override, kMaxOverrides> overrides_{};
  int nextOverrideId_ = 1;
  Ref<Camera> camera_;
};

}  // namespace zv
