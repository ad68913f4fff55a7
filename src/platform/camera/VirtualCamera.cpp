/*
 * Computes what one virtual camera shows. Going live registers it with the CameraSystem and takes
 * a new activation stamp; after that UpdateState asks ComputePose for the pose, at most once per
 * pass, and lays the impulse shake over the result. Derived cameras replace ComputePose and reuse
 * the aiming helpers.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// Climbs the parents because a body on an ancestor carries the target along. A null target gives
// false.
bool MovedByPhysics(const Transform* t) {
  for (; t; t = t->parent()) {
    if (t->gameObject()->GetComponent<Rigidbody>()) return true;
  }
  return false;
}

}  // namespace

bool VirtualCamera::IsPhysicsDriven() const {
  return MovedByPhysics(follow.Get()) || MovedByPhysics(lookAt.Get());
}

void VirtualCamera::OnEnable() {
  CameraSystem& system = CameraSystem::Of(world());
  activationStamp_ = system.NextActivationStamp();
  system.AddCamera(this);
  // Clears hasState and makes sure the first update after going live is not skipped.
  lastUpdate_ = 0;
}

void VirtualCamera::OnDisable() {
  if (CameraSystem* system = world().GetSystem<CameraSystem>()) system->RemoveCamera(this);
}

void VirtualCamera::UpdateState(float deltaTime, uint64_t stamp) {
  if (stamp != 0 && stamp == lastUpdate_) return;
  lastUpdate_ = stamp;
  state_ = ComputePose(deltaTime);
  if (impulseGain != 0.0f) {
    if (const CameraSystem* system = world().GetSystem<CameraSystem>()) {
      // Added to the state after ComputePose has written the transform, so the offset cannot pile
      // up from one update to the next.
      state_.position += impulseGain * system->ImpulseDisplacement(world().time().gameTime);
    }
  }
}

CameraState VirtualCamera::ComputePose(float) {
  Transform* own = transform();
  // The move comes before aiming, since the direction is measured from the new position.
  if (const Transform* target = follow.Get()) own->SetPosition(target->position() + followOffset);
  CameraState pose;
  pose.position = own->position();
  pose.rotation = own->rotation();
  pose.fieldOfView = fieldOfView;
  if (const Transform* target = lookAt.Get()) {
    AimAt(pose, target);
    own->SetRotation(pose.rotation);
  }
  return pose;
}

void VirtualCamera::AimAt(CameraState& pose, const Transform* target) const {
  if (target) AimAtPoint(pose, target->position());
}

void VirtualCamera::AimAtPoint(CameraState& pose, const glm::vec3& point) {
  const glm::vec3 dir = point - pose.position;
  // A point on top of the camera gives no direction; the rotation stays as it was.
  if (glm::length(dir) < 1e-5f) return;
  const glm::vec3 n = glm::normalize(dir);
  // Straight up or down: any up axis but the vertical one will do.
  const glm::vec3 up = std::abs(n.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Left-handed, so the camera's +z axis points at the target. An up axis parallel to the view
  // would leave the sideways axis undefined, hence the switch within about 0.8 degrees of
  // vertical.
  pose.rotation = glm::quatLookAtLH(n, up);
}

ZV_REGISTER_COMPONENT(VirtualCamera, "VirtualCamera", field("priority", &VirtualCamera::priority),
                      field("fieldOfView", &VirtualCamera::fieldOfView),
                      field("follow", &VirtualCamera::follow),
                      field("lookAt", &VirtualCamera::lookAt),
                      field("followOffset", &VirtualCamera::followOffset),
                      field("impulseGain", &VirtualCamera::impulseGain));

}  // namespace zv
