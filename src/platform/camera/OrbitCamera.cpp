#include "platform/camera/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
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

CameraState OrbitCamera::ComputePose(float deltaTime) {
  const Transform* target = follow.Get();
  if (!target) return VirtualCamera::ComputePose(deltaTime);
  Steer(deltaTime);
  const OrbitRing ring = RingAt(yAxis.value);
  const glm::quat heading = glm::angleAxis(glm::radians(xAxis.value), glm::vec3(0, 1, 0));
  CameraState pose;
  pose.position = target->position() + heading * glm::vec3(0.0f, ring.height, -ring.radius);
  pose.rotation = heading;
  pose.fieldOfView = fieldOfView;
  AimAt(pose, lookAt ? lookAt.Get() : target);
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
    field("bottomOrbit", &OrbitCamera::bottomOrbit));

}  // namespace zv
