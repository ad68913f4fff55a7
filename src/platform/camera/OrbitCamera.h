#pragma once
// OrbitCamera: a virtual camera circling its follow target. The horizontal axis is the heading in
// degrees around the target (0: behind it looking along +z; wraps into -180..180); the vertical
// axis runs 0..1 from the bottom orbit through the middle one (0.5) to the top one, the height and
// radius blending linearly between neighbouring rings. It faces its aim target, or the follow
// target when it has none. Without a follow target it stays where it is, as a plain virtual camera.
//
// With `obstacles` set, a collider on one of those layers (not a trigger) between the aim point
// and the camera's place on its ring moves the camera: it looks from higher up the same way, a
// step at a time, until a view reaches most of the way out, else it takes the clearest of those
// views; it stops `obstacleMargin` short of what it met. Its heading never changes for it. So walls
// and ceilings never come between the player and the character or fill the view. Pushed up that
// way (boxed in against a wall under the ceiling), it looks down no steeper than kSteepestLook: it
// looks ahead of the aim along its heading instead, easing there, so the character stays in the
// lower part of the picture with the room ahead of her above.

#include "platform/camera/OrbitAxis.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

namespace zv {

class OrbitCamera : public VirtualCamera {
 public:
  OrbitCamera();

  OrbitAxis xAxis;  // heading, degrees
  OrbitAxis yAxis;  // 0 bottom .. 1 top
  OrbitRing topOrbit{4.5f, 1.75f};
  OrbitRing middleOrbit{2.5f, 3.0f};
  OrbitRing bottomOrbit{0.4f, 1.3f};
  // Layers whose colliders the camera stays in front of; none by default.
  LayerMask obstacles{0u};
  // How far in front of an obstacle the camera stops, in metres [Limits: value >= 0].
  float obstacleMargin = 0.25f;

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
  // The views tried over an obstacle: the step up, how many steps, and what share of the way
  // out is clear enough.
  static constexpr float kRiseStepDegrees = 12.0f;
  static constexpr int kRiseSteps = 7;
  static constexpr float kEnoughReach = 0.6f;
  static constexpr float kSteepest = 0.995f;  // the highest view's upward share
  // The steepest the camera looks down, in degrees, and how fast it eases to a new look-ahead.
  static constexpr float kSteepestLook = 58.0f;
  static constexpr float kLookAheadSeconds = 0.3f;

  // How far ahead of `aim` along `forward` (level) the camera at `from` looks so that it looks
  // down no steeper than kSteepestLook.
  [[nodiscard]] static float LookAhead(const glm::vec3& aim, const glm::vec3& from,
                                       const glm::vec3& forward);

  // `wanted`, or where the camera goes instead when an obstacle is between `aim` and it.
  [[nodiscard]] glm::vec3 InFrontOfObstacles(const glm::vec3& aim, const glm::vec3& wanted) const;
  // `dir` turned `rise` steps further up.
  [[nodiscard]] static glm::vec3 Raised(const glm::vec3& dir, int rise);
  // How far from `aim` along `dir` (at most `distance`) the camera may go.
  [[nodiscard]] float ClearReach(const glm::vec3& aim, const glm::vec3& dir, float distance) const;

  float lookAhead_ = 0.0f;  // metres ahead of the aim, eased
  bool looked_ = false;     // whether lookAhead_ has been set since the camera had no target
};

// Wraps a heading in degrees into -180..180 (180 itself stays 180).
[[nodiscard]] float WrapHeading(float degrees);

}  // namespace zv
