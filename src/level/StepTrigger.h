#pragma once
// One foot's trigger volume: each contact asks the character's StepsManager for a step.

#include "level/SoundType.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class AudioSource;
}

namespace game {

class StepsManager;

class StepTrigger : public zv::Behaviour {
 public:
  SoundType m_SoundType = SoundType::TwoDimensionSound;
  zv::Ref<StepsManager> _StepsManager;  // NOLINT(bugprone-reserved-identifier): content names it
  zv::Ref<zv::AudioSource> StepAudio;
  float Wait = 0.2f;      // the minimum interval this foot asks for
  bool hastrack = false;  // inside a volume already

  [[nodiscard]] bool HasTrack() const { return hastrack; }

 protected:
  void Awake() override;
  void OnTriggerEnter(zv::Collider& other) override;
  void OnTriggerExit(zv::Collider& other) override;
};

}  // namespace game
