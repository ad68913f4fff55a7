/*
 * Turns trigger contacts of a foot into step requests. Awake finds the StepsManager among the
 * parents and prepares the audio source that the manager later plays through; without a manager,
 * contacts only update hastrack.
 */
#include "level/StepTrigger.h"

#include "level/StepsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Registration.h"

namespace game {

void StepTrigger::Awake() {
  _StepsManager = gameObject()->GetComponentInParent<StepsManager>();
  StepAudio = GetComponent<zv::AudioSource>();
  if (!StepAudio) {
    zv::AudioSource* added = gameObject()->AddComponent<zv::AudioSource>();
    added->playOnAwake = false;
    StepAudio = added;
  }
  // The enum value is the blend itself: 0 becomes 0.0 (2D) and 1 becomes 1.0 (3D).
  StepAudio->SetSpatialBlend(static_cast<float>(m_SoundType));
  if (_StepsManager) StepAudio->SetVolume(_StepsManager->StepsVolume);
}

void StepTrigger::OnTriggerEnter(zv::Collider&) {
  // The request must come before the flag is set: EnterStep gives no effects to a foot whose
  // hastrack is already true, so the reverse order would silence the steps.
  if (_StepsManager) _StepsManager->EnterStep(this, Wait);
  hastrack = true;
}

void StepTrigger::OnTriggerExit(zv::Collider&) {
  hastrack = false;
}

ZV_REGISTER_ENUM(SoundType, "SoundType", {"TwoDimensionSound", SoundType::TwoDimensionSound},
                 {"ThreeDimensionSound", SoundType::ThreeDimensionSound});
ZV_REGISTER_COMPONENT(StepTrigger, "StepTrigger", field("m_SoundType", &StepTrigger::m_SoundType),
                      field("_StepsManager", &StepTrigger::_StepsManager),
                      field("StepAudio", &StepTrigger::StepAudio),
                      field("Wait", &StepTrigger::Wait), field("hastrack", &StepTrigger::hastrack));

}  // namespace game
