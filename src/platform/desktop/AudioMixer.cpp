/*
 * Keeps a table of voices by id, each with a fractional playhead counted in its clip's own frames.
 * Start enters a voice and Update adjusts it; it leaves through Stop or when Mix runs it past its
 * end. Between seeks only Mix moves a playhead, so a paused voice keeps its place. Nothing here
 * locks, so callers on different threads must take turns.
 */
#include "platform/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zv {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100), channels_(channels == 1 ? 1 : 2) {}

void AudioMixer::Start(uint64_t id, const AudioBackend::Voice& voice) {
  // Mix relies on this check: it dereferences the clip and wraps loops by its frame count, which
  // must not be zero.
  if (!voice.clip || voice.clip->frames == 0 || voice.clip->channels < 1) return;
  Playing p;
  p.clip = voice.clip;
  p.frame = std::max(0.0, voice.time) * voice.clip->sampleRate;
  p.volume = std::clamp(voice.volume, 0.0f, 1.0f);
  p.loop = voice.loop;
  p.paused = voice.paused;
  voices_[id] = std::move(p);
}

void AudioMixer::Update(uint64_t id, const AudioBackend::Voice& voice) {
  auto it = voices_.find(id);
  // Mix may already have dropped a finished voice; a late update does not revive it.
  if (it == voices_.end()) return;
  Playing& p = it->second;
  p.volume = std::clamp(voice.volume, 0.0f, 1.0f);
  p.loop = voice.loop;
  p.paused = voice.paused;
  const double rate = p.clip->sampleRate;
  const double length = static_cast<double>(p.clip->frames) / rate;
  double drift = std::abs(voice.time - p.frame / rate);
  // A looping voice may sit just past the wrap on one side and just before it on the other.
  if (p.loop) drift = std::min(drift, length - drift);
  // In a looping 10 s clip, a given time of 0.02 against a playhead at 9.98 drifts 0.04, not 9.96,
  // so playback is left alone.
  if (drift > kSeekTolerance) p.frame = std::clamp(voice.time, 0.0, length) * rate;
}

void AudioMixer::Stop(uint64_t id) {
  voices_.erase(id);
}

void AudioMixer::SetMaster(float volume, bool paused) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  masterPaused_ = paused;
}

float AudioMixer::Sample(const AudioClip& clip, uint64_t frame, int channel) {
  const int bytes = AudioClip::BytesPerSample(clip.format);
  // Clamping the channel makes a mono clip answer for both output sides.
  const size_t at = (frame * clip.channels + std::min(channel, clip.channels - 1)) * bytes;
  if (at + bytes > clip.samples.size()) return 0.0f;
  const char* p = clip.samples.data() + at;
  switch (clip.format) {
    case SampleFormat::Pcm8:
      return (static_cast<unsigned char>(*p) - 128) / 128.0f;
    case SampleFormat::Pcm16: {
      // Little endian as stored.
      const auto lo = static_cast<unsigned char>(p[0]);
      const auto hi = static_cast<unsigned char>(p[1]);
      return static_cast<int16_t>(lo | (hi << 8)) / 32768.0f;
    }
    case SampleFormat::Float32: {
      float f = 0.0f;
      std::memcpy(&f, p, sizeof f);
      // A NaN would pass through the clamp and spoil the whole sum, so it becomes silence.
      return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
  }
  return 0.0f;
}

void AudioMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::vector<float> acc(static_cast<size_t>(frames) * channels_, 0.0f);
  if (!masterPaused_) {
    for (auto it = voices_.begin(); it != voices_.end();) {
      Playing& p = it->second;
      const AudioClip& clip = *p.clip;
      // A 22050 Hz clip on a 44100 Hz output steps 0.5, playing each clip frame twice.
      const double step = static_cast<double>(clip.sampleRate) / sampleRate_;
      const float gain = p.volume * masterVolume_;
      bool ended = false;
      for (int f = 0; f < frames && !p.paused; ++f) {
        auto at = static_cast<uint64_t>(p.frame);
        if (at >= clip.frames) {
          if (!p.loop) {
            ended = true;
            break;
          }
          // The remainder keeps the overshoot: 1000.5 in a 1000-frame clip resumes at 0.5.
          p.frame = std::fmod(p.frame, static_cast<double>(clip.frames));
          at = static_cast<uint64_t>(p.frame);
        }
        for (int c = 0; c < channels_; ++c) {
          acc[static_cast<size_t>(f) * channels_ + c] += gain * Sample(clip, at, c);
        }
        p.frame += step;
      }
      it = ended ? voices_.erase(it) : std::next(it);
    }
  }
  // Clipping waits until all voices are summed: 0.8 + 0.7 gives 32767 instead of wrapping
  // negative.
  for (size_t i = 0; i < acc.size(); ++i) {
    out[i] = static_cast<int16_t>(std::lround(std::clamp(acc[i], -1.0f, 1.0f) * 32767.0f));
  }
}

double AudioMixer::Playhead(uint64_t id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? -1.0 : it->second.frame / it->second.clip->sampleRate;
}

}  // namespace zv
