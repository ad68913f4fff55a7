#pragma once
// ParticleSystem: counts and records the particles it emits (drawing them is the desktop player's
// business). Emit works whether or not the system plays. While playing it also emits
// rateOverTime particles per second of game time on its own. It plays when it becomes enabled with
// playOnAwake (at scene load and on each activation) and stops when disabled or deactivated.
//
// The last kRecentEmits emits are kept with their pose and count, oldest first: the pose given in
// EmitParams, or the system's own world pose for a plain Emit(count) or emission over time.
//
// `look` tells the desktop player how the particles look (ParticleShapes): puffs of dust, prints
// on the ground, or splashing drops.

#include <cstdint>
#include <deque>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace zv {

enum class ParticleLook { Puff = 0, Mark = 1, Drops = 2 };

class ParticleSystem : public Component {
 public:
  // Overrides for one emit.
  struct EmitParams {
    // World position of the emitted particles.
    glm::vec3 position{0.0f};
    // World rotation of the emitted particles.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Whether the system's shape still spreads the particles around `position`.
    bool applyShapeToPosition = false;
  };
  // One emit as recorded.
  struct EmitRecord {
    // Where and how the particles were emitted.
    EmitParams params;
    // How many particles.
    int count = 0;
    // Whether the pose came from EmitParams (else it is the system's own).
    bool explicitPose = false;
    // The world frame it happened in.
    uint64_t frame = 0;
    // The game time it happened at.
    double time = 0.0;
  };

  // How many emits recentEmits keeps.
  static constexpr size_t kRecentEmits = 16;

  // Whether it plays when it becomes enabled.
  bool playOnAwake = true;
  // Particles per second of game time while playing [Limits: value >= 0]; 0 emits none.
  float rateOverTime = 0.0f;
  // How the particles are drawn.
  ParticleLook look = ParticleLook::Puff;

  // Particles emitted so far (stops growing at the largest int).
  [[nodiscard]] int emitted() const { return emitted_; }
  // Whether it is playing.
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // The last kRecentEmits emits, oldest first.
  [[nodiscard]] const std::deque<EmitRecord>& recentEmits() const { return recent_; }

  // Starts emitting over time.
  void Play();
  // Stops emitting over time (Emit still works).
  void Stop();
  // Emits `count` particles at the system's own pose; a count below 1 emits nothing.
  void Emit(int count);
  // Emits `count` particles with the pose in `params`; a count below 1 emits nothing.
  void Emit(const EmitParams& params, int count);

  // Plays when playOnAwake.
  void OnEnable() override;
  // Stops.
  void OnDisable() override;
  // Emits over time while playing.
  void Update() override;

 private:
  void Record(const EmitParams& params, int count, bool explicitPose);

  int emitted_ = 0;
  bool playing_ = false;
  double pending_ = 0.0;  // emission over time not yet whole particles
  std::deque<EmitRecord> recent_;
};

}  // namespace zv
