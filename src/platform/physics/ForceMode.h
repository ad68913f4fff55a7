#pragma once
// How Rigidbody::AddForce applies its vector.

namespace zv {

enum class ForceMode {
  Force,          // newtons, over the next physics step (scaled by 1 / mass)
  Acceleration,   // m/s^2, over the next physics step (mass ignored)
  Impulse,        // newton-seconds, at once (scaled by 1 / mass)
  VelocityChange  // m/s, at once (mass ignored)
};

}  // namespace zv
