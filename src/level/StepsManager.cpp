/*
 * Produces the effects and sound of a footstep when a StepTrigger reports a contact. EnterStep
 * first passes the interval gate shared by all feet, then readies the particle systems, casts a
 * ray down for ground or water, and emits and plays what fits the surface. The gate's state is
 * waitrack with intervalEnd_, and IntervalRunning is where it gets cleared.
 */
#include "level/StepsManager.h"

#include <glm/gtx/quaternion.hpp>

#include "level/StepTrigger.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Registration.h"
#include "platform/render/ParticleSystem.h"

namespace game {
namespace {

// A working copy of an effect template under `parent`, with the template's settings and local
// pose: the template itself stays untouched in the scene, and every step reuses the copy.
zv::Ref<zv::ParticleSystem> Instance(const zv::ParticleSystem& source, zv::Transform* parent,
                                     const glm::vec3* scale) {
  zv::ParticleSystem* copy = zv::Instantiate(source, parent);
  if (!copy) return nullptr;
  if (scale) copy->transform()->localScale = *scale;
  copy->gameObject()->SetActive(true);  // templates are kept switched off
  return copy;
}

}  // namespace

// An accepted contact starts the interval before the other checks, so it uses up the interval even
// when steps are inactive, the foot is already inside a volume or neither ray hits. Contacts
// during an interval are dropped, not queued.
void StepsManager::EnterStep(StepTrigger* foot, float wait) {
  if (!foot || IntervalRunning()) return;
  waitforNextStep = wait;
  waitrack = true;
  intervalEnd_ = zv::Time::time() + wait;
  InstanceTemplates();
  if (!active || foot->hastrack) return;

  const glm::vec3 footPosition = foot->transform()->position();
  const glm::vec3 down = -transform()->up();
  zv::RaycastHit hit;
  const std::vector<std::shared_ptr<const zv::AudioClip>>* sounds = nullptr;
  // Ground wins over water: the water ray is cast only when no ground lies within 1 unit below the
  // foot. Down follows the character's own up axis, not the world's.
  if (zv::Physics::Raycast(footPosition, down, hit, 1.0f, GroundLayer)) {
    // Only the height comes from the hit, lifted by trackOffset: ground at 2.0 with the default
    // 0.0085 puts the print at 2.0085.
    const glm::vec3 at(footPosition.x, hit.point.y + trackOffset, footPosition.z);
    const glm::quat rotation =
        glm::rotation(-foot->transform()->forward(), hit.normal) * foot->transform()->rotation();
    if (Tracks) Tracks->Emit(zv::ParticleSystem::EmitParams{at, rotation}, 1);
    if (Dust) {
      Dust->transform()->SetPositionAndRotation(at, rotation);
      Dust->transform()->Rotate(glm::vec3(-90, 0, 0));
      Dust->Emit(DustParticles);
    }
    sounds = &clips;
  } else if (zv::Physics::Raycast(footPosition, down, hit, 1.0f, WaterMask)) {
    if (WaterSplash) {
      WaterSplash->transform()->SetPosition(
          glm::vec3(footPosition.x, hit.point.y + trackOffset, footPosition.z));
      WaterSplash->Emit(DustParticles);
    }
    sounds = &WaterClips;
  } else {
    return;
  }
  if (foot->StepAudio && sounds && !sounds->empty()) {
    // The index relies on Range leaving out its upper bound: three clips give 0, 1 or 2.
    const int pick = world().random().Range(0, static_cast<int>(sounds->size()));
    foot->StepAudio->clip = (*sounds)[pick];
    foot->StepAudio->Play();
  }
}

// Being inactive in the hierarchy is what marks a system as a template. Once the field holds the
// active copy, later calls leave it alone, so templates are not copied again for each step. If
// copying fails the field becomes empty and that effect is skipped. The splash keeps its
// template's scale, while the other two take Scale.
void StepsManager::InstanceTemplates() {
  if (Tracks && !Tracks->gameObject()->activeInHierarchy()) {
    Tracks = Instance(*Tracks, transform(), &Scale);
  }
  if (Dust && !Dust->gameObject()->activeInHierarchy()) Dust = Instance(*Dust, transform(), &Scale);
  if (WaterSplash && !WaterSplash->gameObject()->activeInHierarchy()) {
    WaterSplash = Instance(*WaterSplash, transform(), nullptr);
  }
}

// Asking also updates the flag. A step at 10.0 with a wait of 0.2 ends at 10.2: at 10.1 this
// returns true, at 10.2 it clears waitrack and returns false.
bool StepsManager::IntervalRunning() {
  // Tolerance: game time sums frame deltas, which would end a 0.2 s interval a frame late.
  if (waitrack && zv::Time::time() + 1e-9 >= intervalEnd_) waitrack = false;
  return waitrack;
}

void StepsManager::Update() {
  // Called for its side effect, so that waitrack is current for its readers even when no foot
  // makes contact.
  IntervalRunning();
}

ZV_REGISTER_COMPONENT(
    StepsManager, "StepsManager", field("Tracks", &StepsManager::Tracks),
    field("Dust", &StepsManager::Dust), field("WaterSplash", &StepsManager::WaterSplash),
    field("StepsVolume", &StepsManager::StepsVolume),
    field("waitforNextStep", &StepsManager::waitforNextStep),
    field("DustParticles", &StepsManager::DustParticles),
    field("GroundLayer", &StepsManager::GroundLayer), field("WaterMask", &StepsManager::WaterMask),
    field("Scale", &StepsManager::Scale), field("clips", &StepsManager::clips),
    field("WaterClips", &StepsManager::WaterClips),
    field("trackOffset", &StepsManager::trackOffset), field("waitrack", &StepsManager::waitrack),
    field("active", &StepsManager::active), operation("EnableSteps", &StepsManager::EnableSteps));

}  // namespace game
