#pragma once
// A character's footsteps: keeps steps at least an interval apart, leaves a footprint and a dust
// puff on ground or a splash on water, and plays a random step sound from the foot.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

namespace zv {
class AudioClip;
class ParticleSystem;
}  // namespace zv

namespace game {

class StepTrigger;

class StepsManager : public zv::Behaviour {
 public:
  zv::Ref<zv::ParticleSystem> Tracks;       // footprints (a template until first used)
  zv::Ref<zv::ParticleSystem> Dust;         // dust puffs (a template until first used)
  zv::Ref<zv::ParticleSystem> WaterSplash;  // splashes (a template until first used)
  float StepsVolume = 0.2f;
  float waitforNextStep = 0.2f;
  int DustParticles = 30;
  zv::LayerMask GroundLayer;
  zv::LayerMask WaterMask;
  glm::vec3 Scale{1.0f};
  std::vector<std::shared_ptr<const zv::AudioClip>> clips;
  std::vector<std::shared_ptr<const zv::AudioClip>> WaterClips;
  float trackOffset = 0.0085f;
  // A step interval is running. Timed by its end on the game clock rather than by a routine, so
  // an interval ends on time even when the character is switched off in between.
  bool waitrack = false;
  bool active = true;  // effects and sounds are on

  // One foot's contact: a step when no interval is running.
  void EnterStep(StepTrigger* foot, float wait);
  // Switches step effects and sounds on or off.
  virtual void EnableSteps(bool value) { active = value; }

 protected:
  // Ends the interval once its time is up (it may have ended while the character was off).
  void Update() override;

 private:
  bool IntervalRunning();
  void InstanceTemplates();

  double intervalEnd_ = 0;  // game time
};

}  // namespace game
