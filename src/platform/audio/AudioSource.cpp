/*
 * Keeps a playback clock of its own and mirrors it to the backend as a voice. Play takes a fresh
 * voice id and starts it, the setters, Pause and UnPause push the changed state, and Update
 * advances time_ once a frame until Stop or the clip's end. State() refills the one snapshot,
 * state_, that is handed to the backend. A voice_ of 0 means there is nothing to push, so a volume
 * or blend changed while stopped reaches the backend with the next Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioService.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {
void AudioSource::SetVolume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  Push();
}

void AudioSource::SetSpatialBlend(float value) {
  spatialBlend_ = std::clamp(value, 0.0f, 1.0f);
  Push();
}

// Without a clip the upper bound is 0, so a seek lands on 0. With a 3 second clip, 5 becomes 3 and
// -1 becomes 0.
void AudioSource::SetTime(double seconds) {
  time_ = std::clamp(seconds, 0.0, clip ? clip->length() : 0.0);
  Push();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning("AudioSource on " + gameObject()->Path() +
                 " cannot play while disabled or inactive; enable it first");
    return;
  }
  if (!clip) {
    log::Warning("AudioSource on " + gameObject()->Path() + " has no clip to play");
    return;
  }
  AudioService& audio = AudioService::Of(world());
  // The old voice must end before its id is replaced; afterwards nothing here could stop it.
  if (voice_) audio.backend().Stop(voice_);
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  voice_ = audio.NewVoice();
  // The path names the voice in logs and tools; it is worked out again only when the object
  // was renamed or moved to another parent since.
  const Transform* parent = transform()->parent();
  if (state_.source.empty() || pathName_ != gameObject()->name || pathParent_ != parent) {
    state_.source = gameObject()->Path();
    pathName_ = gameObject()->name;
    pathParent_ = parent;
  }
  audio.backend().Start(voice_, State());
}

void AudioSource::Stop() {
  if (voice_) AudioService::Of(world()).backend().Stop(voice_);
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  Push();
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  Push();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Update() {
  if (!playing_ || paused_) return;
  AudioService& audio = AudioService::Of(world());
  if (audio.paused()) return;
  const double length = clip ? clip->length() : 0.0;
  time_ += world().time().unscaledDelta;
  if (Reached(time_, length)) {
    // A length of 0 stops even a looping source, since fmod by 0 gives NaN.
    if (!loop || length <= 0.0) {
      Stop();
      return;
    }
    // Keeps the overshoot so the loop stays in step: with a 2 second clip, 2.25 becomes 0.25.
    time_ = std::fmod(time_, length);
  }
  Push();
}

// The result refers to state_, so the next call overwrites it. The source path is not refreshed
// here but in Play.
const AudioBackend::Voice& AudioSource::State() {
  AudioBackend::Voice& v = state_;
  v.clip = clip;
  v.time = time_;
  v.volume = volume_;
  v.spatialBlend = spatialBlend_;
  v.loop = loop;
  v.paused = paused_;
  v.position = transform()->position();
  return v;
}

void AudioSource::Push() {
  if (voice_ && gameObject()) AudioService::Of(world()).backend().Update(voice_, State());
}

ZV_REGISTER_COMPONENT(
    AudioSource, "AudioSource", field("clip", &AudioSource::clip),
    property("volume", &AudioSource::volume, &AudioSource::SetVolume),
    property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend),
    field("loop", &AudioSource::loop), field("playOnAwake", &AudioSource::playOnAwake),
    property("isPlaying", &AudioSource::isPlaying),
    property("time", &AudioSource::time, &AudioSource::SetTime),
    operation("Play", &AudioSource::Play), operation("Stop", &AudioSource::Stop),
    operation("Pause", &AudioSource::Pause), operation("UnPause", &AudioSource::UnPause));

}  // namespace zv
