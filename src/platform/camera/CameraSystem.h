#pragma once
// CameraSystem: the world system of the camera module. It keeps the live virtual cameras and the
// brains, runs the brains (in the physics step and at the camera phase of the frame, as each
// brain's update method says) and holds the shake impulses the virtual cameras hear. Every world
// is built with one. Nothing allocates per frame: the lists change only when cameras and brains
// go live or stop being live.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/WorldSystem.h"

namespace zv {

class CameraBrain;
class VirtualCamera;

class CameraSystem final : public WorldSystem {
 public:
  // The world's camera system.
  static CameraSystem& Of(World& world);

  void AddCamera(VirtualCamera* camera);
  void RemoveCamera(VirtualCamera* camera);
  void AddBrain(zv::CameraBrain* brain);
  void RemoveBrain(zv::CameraBrain* brain);
  // The live virtual cameras, in the order they went live (entries may read as none).
  [[nodiscard]] const std::vector<Ref<VirtualCamera>>& cameras() const { return cameras_; }
  [[nodiscard]] uint64_t NextActivationStamp() { return ++activations_; }

  // A shake of `amplitude` metres fading out over `duration` seconds of game time, from now on.
  // Directions and phases come from the world's random generator. At most kMaxImpulses at once: a
  // new one replaces the oldest.
  void AddImpulse(World& world, float amplitude, float duration);
  // The summed displacement of the impulses at game time `time`.
  [[nodiscard]] glm::vec3 ImpulseDisplacement(double time) const;

  void FixedStep(World& world, double dt) override;  // phase 4
  void CameraBrain(World& world) override;           // phase 10

  static constexpr size_t kMaxImpulses = 8;
  static constexpr float kImpulseFrequency = 12.0f;  // shakes per second

 private:
  struct Impulse {
    double start = 0;
    float amplitude = 0;
    float duration = 0;  // 0: slot free
    glm::vec3 phase{0.0f};
    glm::vec3 direction{0.0f};
  };

  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<zv::CameraBrain>> brains_;
  std::array<Impulse, kMaxImpulses> impulses_{};
  size_t nextImpulse_ = 0;
  uint64_t activations_ = 0;
  uint64_t passes_ = 0;
};

}  // namespace zv
