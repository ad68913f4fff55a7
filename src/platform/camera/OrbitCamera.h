#pragma once
// OrbitCamera: a virtual camera circling its follow target. The horizontal axis is the heading in
// degrees around the target (0: behind it looking along +z; wraps into -180..180); the vertical
// axis runs 0..1 from the bottom orbit through the middle one (0.5) to the top one, the height and
// radius blending linearly between neighbouring rings. It faces its aim target, or the follow
// target when it has none. Without a follow target it stays where it is, as a plain virtual camera.

#include "platform/camera/OrbitAxis.h"
#include "platform/camera/VirtualCamera.h"

namespace zv {

class OrbitCamera : public VirtualCamera {
 public:
  OrbitCamera();

  OrbitAxis xAxis;  // heading, degrees
  OrbitAxis yAxis;  // 0 bottom .. 1 top
  OrbitRing topOrbit{4.5f, 1.75f};
  OrbitRing middleOrbit{2.5f, 3.0f};
  OrbitRing bottomOrbit{0.4f, 1.3f};

  // The ring at vertical value `y` (clamped to 0..1).
  [[nodiscard]] OrbitRing RingAt(float y) const;

  // Probe and runner access to the axes' parts ("xAxis.value", ...).
  [[nodiscard]] float xValue() const { return xAxis.value; }
  void SetXValue(float v);
  [[nodiscard]] float yValue() const { return yAxis.value; }
  void SetYValue(float v);
  [[nodiscard]] std::string xInputName() const { return xAxis.inputName; }
  void SetXInputName(std::string v) { xAxis.inputName = std::move(v); }
  [[nodiscard]] std::string yInputName() const { return yAxis.inputName; }
  void SetYInputName(std::string v) { yAxis.inputName = std::move(v); }

 protected:
  CameraState ComputePose(float deltaTime) override;

 private:
  void Steer(float deltaTime);
};

// Wraps a heading in degrees into -180..180 (180 itself stays 180).
[[nodiscard]] float WrapHeading(float degrees);

}  // namespace zv
