/*
 * Decides what the real camera shows, from the live virtual cameras or from overrides whose
 * weights callers set. FixedStep and FrameStep route each pass by updateMethod; Advance picks a
 * camera, brings it up to date and writes the result to output_, and ApplyToCamera then copies
 * output_ to the transform and lens. output_ is also where each new blend starts, so an
 * interrupted blend carries on from the picture it had reached. An override with a target takes
 * precedence over priorities.
 */
#include "platform/camera/CameraBrain.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {

void CameraBrain::OnEnable() {
  CameraSystem::Of(world()).AddBrain(this);
  camera_ = GetComponent<Camera>();
}

void CameraBrain::OnDisable() {
  if (CameraSystem* system = world().GetSystem<CameraSystem>()) system->RemoveBrain(this);
}

VirtualCamera* CameraBrain::ChooseByPriority() const {
  VirtualCamera* best = nullptr;
  const CameraSystem* system = world().GetSystem<CameraSystem>();
  if (!system) return nullptr;
  for (const Ref<VirtualCamera>& ref : system->cameras()) {
    VirtualCamera* cam = ref.Get();
    if (!cam || !cam->IsLive()) continue;
    // Equal priorities go to the later activation: of (priority 10, stamp 3), (10, 7) and (5, 9),
    // the second wins.
    if (!best || cam->priority > best->priority ||
        (cam->priority == best->priority && cam->activationStamp() > best->activationStamp())) {
      best = cam;
    }
  }
  return best;
}

// Ids only grow, so the highest one is the newest override; those without a target are passed
// over.
const CameraBrain::Override* CameraBrain::TopOverride() const {
  const Override* top = nullptr;
  for (const Override& o : overrides_) {
    if (o.id >= 0 && o.to && (!top || o.id > top->id)) top = &o;
  }
  return top;
}

VirtualCamera* CameraBrain::activeCamera() const {
  if (overriding_) {
    if (const Override* o = TopOverride()) {
      // Halfway counts as the target; below 0.5 the outgoing side is named, which is active_ when
      // from is unset.
      if (o->weight >= 0.5f || !(o->from || active_)) return o->to.Get();
      return o->from ? o->from.Get() : active_.Get();
    }
  }
  return active_.Get();
}

Ref<VirtualCamera> CameraBrain::activeCameraRef() const {
  return activeCamera();
}

bool CameraBrain::isBlending() const {
  if (overriding_) {
    const Override* o = TopOverride();
    return o && o->weight > 0.0f && o->weight < 1.0f;
  }
  return blending_;
}

// A negative id asks for a new override, and the returned id then updates the same slot. An id
// that is no longer held gets a new slot and a new id, so callers must keep the result of each
// call.
int CameraBrain::SetCameraOverride(int id, Ref<VirtualCamera> from, Ref<VirtualCamera> to,
                                   float weight) {
  Override* slot = nullptr;
  for (Override& o : overrides_) {
    if (id >= 0 && o.id == id) slot = &o;
  }
  if (!slot) {
    // A new override: a free slot, else the oldest one gives way.
    slot = &overrides_[0];
    for (Override& o : overrides_) {
      if (o.id < 0) {
        slot = &o;
        break;
      }
      if (o.id < slot->id) slot = &o;
    }
    slot->id = nextOverrideId_++;
  }
  slot->from = from;
  slot->to = to;
  slot->weight = std::clamp(weight, 0.0f, 1.0f);
  return slot->id;
}

void CameraBrain::ReleaseCameraOverride(int id) {
  for (Override& o : overrides_) {
    // The id >= 0 test keeps a negative id from matching free slots.
    if (id >= 0 && o.id == id) o = Override{};
  }
}

void CameraBrain::UpdateCamera(VirtualCamera* cam, float deltaTime, uint64_t stamp,
                               bool fixedStep) const {
  if (!cam) return;
  if (updateMethod == CameraUpdateMethod::SmartUpdate) {
    // Physics-moved targets are tracked in the step; a camera seen for the first time is brought
    // up to date at once, whichever pass it is.
    const bool inStep = cam->IsPhysicsDriven();
    if (inStep != fixedStep && cam->hasState()) return;
  }
  cam->UpdateState(deltaTime, stamp);
}

void CameraBrain::SwitchTo(VirtualCamera* next) {
  if (!next || !hasShown_) {
    blending_ = false;
  } else {
    blendFrom_ = output_;
    // A copy, so changing defaultBlend later does not alter a blend under way.
    blend_ = defaultBlend;
    blending_ = !blend_.IsCut();
    blendElapsed_ = 0.0f;
  }
  active_ = next;
}

void CameraBrain::Advance(float deltaTime, uint64_t stamp, bool fixedStep) {
  VirtualCamera* chosen = ChooseByPriority();
  if (const Override* o = TopOverride()) {
    active_ = chosen;
    VirtualCamera* from = o->from ? o->from.Get() : chosen;
    UpdateCamera(from, deltaTime, stamp, fixedStep);
    UpdateCamera(o->to.Get(), deltaTime, stamp, fixedStep);
    const CameraState base = from ? from->State() : output_;
    output_ = CameraState::Lerp(base, o->to->State(), o->weight);
    overriding_ = hasShown_ = true;
    blending_ = false;
    return;
  }
  if (overriding_) {
    // Back from an override: blend from what it showed to the priority choice.
    overriding_ = false;
    // With active_ cleared, a chosen camera always differs from it, so SwitchTo runs even for the
    // camera that was active before the override.
    active_ = nullptr;
  }
  if (chosen != active_.Get()) SwitchTo(chosen);
  VirtualCamera* cam = active_.Get();
  if (!cam) return;  // nothing live: the camera stays where it was
  UpdateCamera(cam, deltaTime, stamp, fixedStep);
  hasShown_ = true;
  if (!blending_) {
    output_ = cam->State();
    return;
  }
  blendElapsed_ += deltaTime;
  // blending_ is set only when blend_ is not a cut, so time is above 0 here. With time = 2 and
  // steps of 0.5, progress runs 0.25, 0.5, 0.75, 1 and the fourth step ends the blend.
  const float progress = blendElapsed_ / blend_.time;
  output_ = CameraState::Lerp(blendFrom_, cam->State(), blend_.Weight(progress));
  if (progress >= 1.0f) blending_ = false;
}

void CameraBrain::FixedStep(float fixedDelta, uint64_t stamp) {
  switch (updateMethod) {
    case CameraUpdateMethod::FixedUpdate:
      Advance(fixedDelta, stamp, true);
      break;
    case CameraUpdateMethod::SmartUpdate:
      // This pass only updates cameras, using the choice made by the last Advance; choosing and
      // mixing wait for FrameStep.
      if (overriding_) {
        if (const Override* o = TopOverride()) {
          UpdateCamera(o->from.Get(), fixedDelta, stamp, true);
          UpdateCamera(o->to.Get(), fixedDelta, stamp, true);
        }
      }
      UpdateCamera(active_.Get(), fixedDelta, stamp, true);
      break;
    case CameraUpdateMethod::LateUpdate:
      break;
  }
}

void CameraBrain::FrameStep(float deltaTime, uint64_t stamp) {
  if (updateMethod != CameraUpdateMethod::FixedUpdate) Advance(deltaTime, stamp, false);
}

void CameraBrain::ApplyToCamera() {
  // Until a virtual camera has been shown, output_ holds no picture and the object keeps its own
  // pose.
  if (!hasShown_) return;
  transform()->SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* cam = camera_.Get()) cam->fieldOfView = output_.fieldOfView;
}

ZV_REGISTER_ENUM(CameraUpdateMethod, "CameraUpdateMethod",
                 {"FixedUpdate", CameraUpdateMethod::FixedUpdate},
                 {"LateUpdate", CameraUpdateMethod::LateUpdate},
                 {"SmartUpdate", CameraUpdateMethod::SmartUpdate});

ZV_REGISTER_COMPONENT(CameraBrain, "CameraBrain", field("defaultBlend", &CameraBrain::defaultBlend),
                      field("updateMethod", &CameraBrain::updateMethod),
                      property("activeCamera", &CameraBrain::activeCameraRef),
                      property("isBlending", &CameraBrain::isBlending));

}  // namespace zv
