#include "platform/camera/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Registration.h"

namespace zv {

float WrapHeading(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  if (degrees >= -180.0f && degrees <= 180.0f) return degrees;
  float w = std::fmod(degrees + 180.0f, 360.0f);
  if (w < 0.0f) w += 360.0f;
  return w - 180.0f;
}

OrbitCamera::OrbitCamera() {
  xAxis.inputName = "Mouse X";
  xAxis.maxSpeed = 300.0f;
  yAxis.inputName = "Mouse Y";
  yAxis.maxSpeed = 2.0f;
  yAxis.value = 0.5f;
  yAxis.invert = true;  // dragging up lowers the camera, so the view tilts up
}

void OrbitCamera::SetXValue(float v) {
  xAxis.value = WrapHeading(v);
}

void OrbitCamera::SetYValue(float v) {
  yAxis.value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.5f;
}

OrbitRing OrbitCamera::RingAt(float y) const {
  const float v = std::clamp(y, 0.0f, 1.0f);
  const OrbitRing& low = v < 0.5f ? bottomOrbit : middleOrbit;
  const OrbitRing& high = v < 0.5f ? middleOrbit : topOrbit;
  const float w = v < 0.5f ? v * 2.0f : (v - 0.5f) * 2.0f;
  return {low.height + (high.height - low.height) * w, low.radius + (high.radius - low.radius) * w};
}

void OrbitCamera::Steer(float deltaTime) {
  for (OrbitAxis* axis : {&xAxis, &yAxis}) {
    if (!axis->inputName.empty()) axis->inputValue = Input::GetAxis(axis->inputName);
    const float sign = axis->invert ? -1.0f : 1.0f;
    axis->value += sign * axis->inputValue * axis->maxSpeed * deltaTime;
  }
  SetXValue(xAxis.value);
  SetYValue(yAxis.value);
}

float OrbitCamera::ClearReach(const glm::vec3& aim, const glm::vec3& dir, float distance) const {
  const float margin = std::max(0.0f, obstacleMargin);
  RaycastHit hit;
  if (!Physics::Raycast(aim, dir, hit, distance + margin, obstacles,
                        QueryTriggerInteraction::Ignore)) {
    return distance;
  }
  return std::clamp(hit.distance - margin, 0.0f, distance);
}

glm::vec3 OrbitCamera::InFrontOfObstacles(const glm::vec3& aim, const glm::vec3& wanted) const {
  if (obstacles.bits == 0u) return wanted;
  const glm::vec3 away = wanted - aim;
  const float distance = glm::length(away);
  if (!(distance > 1e-4f)) return wanted;
  // Blocked (a wall at her back, a ceiling above), the camera looks from higher up the same
  // way, a step at a time, and takes the first view that reaches most of the way out; failing
  // that, the one that reaches furthest. So she stays in view instead of the camera ending up in
  // her head, and its heading (which the controls follow) stays as it was.
  glm::vec3 best = aim;
  float bestReach = -1.0f;
  for (int rise = 0; rise <= kRiseSteps; ++rise) {
    const glm::vec3 dir = Raised(away / distance, rise);
    if (rise > 0 && dir.y > kSteepest) break;  // never over her head to the other side
    const float reach = ClearReach(aim, dir, distance);
    if (rise == 0 && reach >= distance) return wanted;
    if (rise > 0 && reach >= distance * kEnoughReach) return aim + dir * reach;
    if (reach > bestReach) {
      bestReach = reach;
      best = aim + dir * reach;
    }
  }
  return best;
}

glm::vec3 OrbitCamera::Raised(const glm::vec3& dir, int rise) {
  const glm::vec3 flat(dir.x, 0.0f, dir.z);
  if (glm::length(flat) < 1e-4f) return dir;
  const glm::vec3 side = glm::normalize(glm::cross(flat, glm::vec3(0, 1, 0)));
  const float tilt = glm::radians(kRiseStepDegrees * static_cast<float>(rise));
  const glm::vec3 up = glm::angleAxis(tilt, side) * dir;
  return up.y >= dir.y ? up : glm::angleAxis(-tilt, side) * dir;
}

float OrbitCamera::LookAhead(const glm::vec3& aim, const glm::vec3& from,
                             const glm::vec3& forward) {
  const float drop = from.y - aim.y;
  if (drop <= 0.0f) return 0.0f;
  const float ahead = glm::dot(aim - from, forward);  // the aim's level distance ahead
  return std::max(0.0f, drop / std::tan(glm::radians(kSteepestLook)) - ahead);
}

CameraState OrbitCamera::ComputePose(float deltaTime) {
  const Transform* target = follow.Get();
  if (!target) {
    looked_ = false;
    return VirtualCamera::ComputePose(deltaTime);
  }
  Steer(deltaTime);
  const OrbitRing ring = RingAt(yAxis.value);
  const glm::quat heading = glm::angleAxis(glm::radians(xAxis.value), glm::vec3(0, 1, 0));
  CameraState pose;
  pose.position = target->position() + heading * glm::vec3(0.0f, ring.height, -ring.radius);
  pose.rotation = heading;
  pose.fieldOfView = fieldOfView;
  const Transform* aim = lookAt ? lookAt.Get() : target;
  const glm::vec3 aimAt = aim->position();
  const glm::vec3 onRing = pose.position;
  pose.position = InFrontOfObstacles(aimAt, onRing);
  // Only a view pushed up by an obstacle looks ahead; the rings' own views are as set. Looking
  // ahead along the heading keeps the view's heading, which the controls follow.
  const glm::vec3 forward = heading * glm::vec3(0, 0, 1);
  const float ahead = pose.position == onRing ? 0.0f : LookAhead(aimAt, pose.position, forward);
  const float share =
      looked_ ? 1.0f - std::exp(-std::max(0.0f, deltaTime) / kLookAheadSeconds) : 1.0f;
  lookAhead_ += (ahead - lookAhead_) * share;
  looked_ = true;
  AimAtPoint(pose, aimAt + forward * lookAhead_);
  transform()->SetPositionAndRotation(pose.position, pose.rotation);
  return pose;
}

ZV_REGISTER_RECORD(OrbitAxis, "OrbitAxis", field("value", &OrbitAxis::value),
                   field("inputName", &OrbitAxis::inputName),
                   field("inputValue", &OrbitAxis::inputValue),
                   field("maxSpeed", &OrbitAxis::maxSpeed), field("invert", &OrbitAxis::invert));

ZV_REGISTER_RECORD(OrbitRing, "OrbitRing", field("height", &OrbitRing::height),
                   field("radius", &OrbitRing::radius));

// The virtual camera's fields (priority, fieldOfView, follow, ...) are registered on it.
ZV_REGISTER_COMPONENT(
    OrbitCamera, "OrbitCamera", field("xAxis", &OrbitCamera::xAxis),
    field("yAxis", &OrbitCamera::yAxis),
    property("xAxis.value", &OrbitCamera::xValue, &OrbitCamera::SetXValue),
    property("xAxis.inputName", &OrbitCamera::xInputName, &OrbitCamera::SetXInputName),
    property("yAxis.value", &OrbitCamera::yValue, &OrbitCamera::SetYValue),
    property("yAxis.inputName", &OrbitCamera::yInputName, &OrbitCamera::SetYInputName),
    field("topOrbit", &OrbitCamera::topOrbit), field("middleOrbit", &OrbitCamera::middleOrbit),
    field("bottomOrbit", &OrbitCamera::bottomOrbit), field("obstacles", &OrbitCamera::obstacles),
    field("obstacleMargin", &OrbitCamera::obstacleMargin));

}  // namespace zv
