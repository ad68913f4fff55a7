/*
 * Holds the global volume and pause and repeats both to the backend at each change, including a
 * change of backend, so that the two sides agree.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace zv {

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
  backend_->SetMaster(volume_, paused_);
}

AudioService& AudioService::Of(World& world) {
  AudioService* s = world.GetSystem<AudioService>();
  ZV_ASSERT(s != nullptr);
  return *s;
}

// A nullptr backend gives a headless one, so backend_ is never null. References taken from
// backend() before this call no longer hold after it.
AudioService& AudioService::Install(World& world, std::unique_ptr<AudioBackend> backend) {
  AudioService& audio = Of(world);
  // The settings and the id count stay, so ids stay unique within the world.
  audio.backend_ = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
  // The new backend has not been told the settings yet.
  audio.backend_->SetMaster(audio.volume_, audio.paused_);
  return audio;
}

void AudioService::SetVolume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  backend_->SetMaster(volume_, paused_);
}

void AudioService::SetPaused(bool value) {
  paused_ = value;
  backend_->SetMaster(volume_, paused_);
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::AudioService, kAudio);
