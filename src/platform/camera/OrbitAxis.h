#pragma once
// OrbitAxis: one steering axis of an OrbitCamera: a value the camera turns to, and the input that
// moves it. Each update the value moves by inputValue x maxSpeed x the update's seconds. When
// `inputName` is set the camera reads inputValue itself from the touch-controls axis of that name;
// when it is empty the input value is whatever the game last wrote there.

#include <string>

namespace zv {

struct OrbitAxis {
  float value = 0.0f;       // heading in degrees (wraps), or 0..1 between the low and high orbits
  std::string inputName;    // touch-controls axis read every update; "" reads nothing
  float inputValue = 0.0f;  // [Limits: -1 <= value <= 1] as the touch controls give it
  float maxSpeed = 0.0f;    // value units per second at full input
  bool invert = false;      // input moves the value the other way
};

// One orbit ring: how high above the target and how far from it the camera circles.
struct OrbitRing {
  float height = 0.0f;  // metres above the target
  float radius = 1.0f;  // metres from the target's vertical axis
};

}  // namespace zv
