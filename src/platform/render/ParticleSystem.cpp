/*
 * Turns play state and a rate into recorded emits. Both Emit overloads and the per-frame Update
 * end in Record, which keeps the running total and the short history that ParticleShapes reads.
 * Enabling may start emission over time and disabling ends it, but neither touches the total or
 * the history.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>
#include <limits>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {

void ParticleSystem::Play() {
  playing_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
  // Drops the saved fraction of a particle, so a later Play starts counting from zero.
  pending_ = 0.0;
}

void ParticleSystem::Emit(int count) {
  EmitParams own;
  own.position = transform()->position();
  own.rotation = transform()->rotation();
  Record(own, count, false);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  Record(params, count, true);
}

void ParticleSystem::Record(const EmitParams& params, int count, bool explicitPose) {
  if (count < 1) return;
  // Adding at most what is left below the largest int avoids signed overflow; the record still
  // keeps the full count.
  const int room = std::numeric_limits<int>::max() - emitted_;
  emitted_ += count < room ? count : room;
  recent_.push_back({params, count, explicitPose, world().time().frame, world().time().gameTime});
  while (recent_.size() > kRecentEmits) recent_.pop_front();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
}

void ParticleSystem::Update() {
  // The negated test also returns for a NaN rate.
  if (!playing_ || !(rateOverTime > 0.0f)) return;
  pending_ += static_cast<double>(rateOverTime) * Time::deltaTime();
  // At 10 per second and 0.25 s frames, pending_ reaches 2.5, emits 2 and keeps 0.5; the next
  // frame reaches 3.0 and emits 3.
  const double whole = std::floor(pending_);
  if (whole < 1.0) return;
  pending_ -= whole;
  const double cap = static_cast<double>(std::numeric_limits<int>::max());
  Emit(static_cast<int>(whole < cap ? whole : cap));
}

ZV_REGISTER_ENUM(ParticleLook, "ParticleLook", {"Puff", ParticleLook::Puff},
                 {"Mark", ParticleLook::Mark}, {"Drops", ParticleLook::Drops});
ZV_REGISTER_COMPONENT(
    ParticleSystem, "ParticleSystem", property("emitted", &ParticleSystem::emitted),
    field("playOnAwake", &ParticleSystem::playOnAwake),
    field("rateOverTime", &ParticleSystem::rateOverTime), field("look", &ParticleSystem::look),
    property("isPlaying", &ParticleSystem::isPlaying), operation("Play", &ParticleSystem::Play),
    operation("Stop", &ParticleSystem::Stop),
    operation("Emit", static_cast<void (ParticleSystem::*)(int)>(&ParticleSystem::Emit)));

}  // namespace zv
