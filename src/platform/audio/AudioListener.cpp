/*
 * Pushes its object's pose to its own world's audio backend, on enable and again in each
 * LateUpdate, while the static volume and pause calls hold no state and pass straight to the
 * current world's AudioService.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioService.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {

float AudioListener::volume() {
  return AudioService::Of(World::Current()).volume();
}

void AudioListener::SetVolume(float value) {
  AudioService::Of(World::Current()).SetVolume(value);
}

bool AudioListener::pause() {
  return AudioService::Of(World::Current()).paused();
}

void AudioListener::SetPause(bool value) {
  AudioService::Of(World::Current()).SetPaused(value);
}

// The first pose goes out here, without waiting for LateUpdate.
void AudioListener::OnEnable() {
  SendPose();
}

// After every per-frame update, so the pose includes this frame's camera moves made in Update.
void AudioListener::LateUpdate() {
  SendPose();
}

void AudioListener::SendPose() {
  AudioService::Of(world()).backend().SetListener(transform()->position(), transform()->rotation());
}

ZV_REGISTER_COMPONENT(AudioListener, "AudioListener");

}  // namespace zv
