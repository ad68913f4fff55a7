/*
 * Runs the world's camera work: it holds the live virtual cameras, the brains and a fixed ring of
 * shake impulses. Cameras and brains enter and leave the lists as they go live or stop. Each
 * physics step and each camera phase takes a new stamp from one shared counter and hands it to the
 * brains, which pass it on so that no camera updates twice in a pass.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace zv {
namespace {

// Also drops entries whose object is gone, so stale references are cleared whenever the list
// changes. The add methods call it first, which keeps an item from being listed twice and moves a
// re-added one to the end.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  const Ref<T> ref(item);
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r == ref || !r; }),
      list.end());
}

}  // namespace

CameraSystem& CameraSystem::Of(World& world) {
  auto* system = world.GetSystem<CameraSystem>();
  ZV_ASSERT(system != nullptr);
  return *system;
}

void CameraSystem::AddCamera(VirtualCamera* camera) {
  RemoveFrom(cameras_, camera);
  cameras_.emplace_back(camera);
}

void CameraSystem::RemoveCamera(VirtualCamera* camera) {
  RemoveFrom(cameras_, camera);
}

void CameraSystem::AddBrain(zv::CameraBrain* brain) {
  RemoveFrom(brains_, brain);
  brains_.emplace_back(brain);
}

void CameraSystem::RemoveBrain(zv::CameraBrain* brain) {
  RemoveFrom(brains_, brain);
}

void CameraSystem::AddImpulse(World& world, float amplitude, float duration) {
  // Written as a negated comparison so that a NaN duration is refused too. Returning here draws no
  // random numbers, so a refused impulse leaves the world's sequence as it was.
  if (!(duration > 0.0f) || !std::isfinite(amplitude)) return;
  Random& random = world.random();
  Impulse& slot = impulses_[nextImpulse_];
  nextImpulse_ = (nextImpulse_ + 1) % kMaxImpulses;
  slot.start = world.time().gameTime;
  slot.amplitude = amplitude;
  slot.duration = duration;
  glm::vec3 dir(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
  slot.direction = glm::length(dir) > 1e-3f ? glm::normalize(dir) : glm::vec3(0, 1, 0);
  constexpr float kTwoPi = 6.2831853f;
  slot.phase =
      glm::vec3(random.Range(0.0f, kTwoPi), random.Range(0.0f, kTwoPi), random.Range(0.0f, kTwoPi));
}

glm::vec3 CameraSystem::ImpulseDisplacement(double time) const {
  glm::vec3 sum(0.0f);
  for (const Impulse& i : impulses_) {
    const double t = time - i.start;
    // Past its end an impulse must be skipped: the squared fade would start growing again.
    if (!(i.duration > 0.0f) || t < 0.0 || t >= i.duration) continue;
    const float fade = 1.0f - static_cast<float>(t) / i.duration;
    // Slightly different rates per axis, so the shake does not trace a straight line.
    const float w = 6.2831853f * kImpulseFrequency * static_cast<float>(t);
    const glm::vec3 wave(std::sin(w + i.phase.x), std::sin(1.13f * w + i.phase.y),
                         std::sin(0.87f * w + i.phase.z));
    // Squaring the fade makes the shake die quickly at first: 0.25 m over 0.5 s has an envelope of
    // 0.0625 m at 0.25 s.
    sum += i.amplitude * fade * fade * i.direction * wave;
  }
  return sum;
}

void CameraSystem::FixedStep(World& world, double dt) {
  // Incremented before use, so the first stamp is 1; a virtual camera reads 0 as never updated.
  const uint64_t stamp = ++passes_;
  for (size_t i = 0; i < brains_.size(); ++i) {
    if (zv::CameraBrain* b = brains_[i].Get()) b->FixedStep(static_cast<float>(dt), stamp);
  }
}

void CameraSystem::CameraBrain(World& world) {
  const uint64_t stamp = ++passes_;
  const auto dt = static_cast<float>(world.time().delta);
  for (size_t i = 0; i < brains_.size(); ++i) {
    if (zv::CameraBrain* b = brains_[i].Get()) {
      b->FrameStep(dt, stamp);
      b->ApplyToCamera();
    }
  }
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::CameraSystem, kCamera);
