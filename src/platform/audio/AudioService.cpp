#include "platform/audio/AudioService.h"

#include <algorithm>

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/World.h"

namespace zv {

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
  backend_->SetMaster(volume_, paused_);
}

AudioService& AudioService::Of(World& world) {
  if (AudioService* s = world.GetService<AudioService>()) return *s;
  return Install(world, std::make_unique<HeadlessAudioBackend>());
}

AudioService& AudioService::Install(World& world, std::unique_ptr<AudioBackend> backend) {
  auto service = std::make_unique<AudioService>(std::move(backend));
  AudioService& ref = *service;
  // The settings and the id count carry over, so ids stay unique within the world.
  if (const AudioService* old = world.GetService<AudioService>()) {
    ref.lastVoice_ = old->lastVoice_;
    ref.volume_ = old->volume_;
    ref.paused_ = old->paused_;
    ref.backend_->SetMaster(ref.volume_, ref.paused_);
  }
  world.SetService(std::move(service));
  return ref;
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
