#pragma once
// AudioMixer: the voices the desktop player hears, mixed into interleaved 16-bit frames for a
// sound device. Pure arithmetic, no device: SdlAudioBackend feeds it under the device lock, tests
// call it directly.
//
// Supports:
//  - [x] clips of 8 or 16-bit PCM or 32-bit float, mono or more channels (the first two are used;
//        mono plays on both sides of a stereo output);
//  - [x] a mono or stereo output at any rate, clips of other rates by nearest sample;
//  - [x] each voice's volume, loop and pause; the global volume and pause;
//  - [x] a voice's time as the game side gives it, followed only when it jumps (a seek): small
//        differences are the two clocks drifting and are ignored so playback stays smooth;
//  - [ ] 3D placement, distance roll-off, pitch.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace zv {

class AudioMixer {
 public:
  // How far (seconds) a voice's given time may stray from its playhead before it counts as a seek.
  static constexpr double kSeekTolerance = 0.15;

  // A mixer for an output of `sampleRate` frames per second and `channels` channels [Limits:
  // sampleRate > 0; channels 1 or 2, anything else is taken as 2].
  AudioMixer(int sampleRate, int channels);

  // Starts voice `id` at `voice.time`; a clip without samples is ignored.
  void Start(uint64_t id, const AudioBackend::Voice& voice);
  // Takes a playing voice's volume, loop and pause, and its time when it jumped.
  void Update(uint64_t id, const AudioBackend::Voice& voice);
  // Ends voice `id`; unknown ids are ignored.
  void Stop(uint64_t id);
  // The global volume [0..1] and pause.
  void SetMaster(float volume, bool paused);

  // Writes `frames` output frames (frames x channels samples) into `out`, silence where nothing
  // plays, and moves every unpaused voice on; voices that reach their end without looping go.
  void Mix(int16_t* out, int frames);

  // How many voices are playing (paused ones included).
  [[nodiscard]] size_t voiceCount() const { return voices_.size(); }
  // Where voice `id` is, in seconds into its clip; a negative value when it is not playing.
  [[nodiscard]] double Playhead(uint64_t id) const;
  // The output's channels (1 or 2).
  [[nodiscard]] int channels() const { return channels_; }
  // The output's frames per second.
  [[nodiscard]] int sampleRate() const { return sampleRate_; }

 private:
  struct Playing {
    std::shared_ptr<const AudioClip> clip;
    double frame = 0.0;  // position in clip frames
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
  };

  // Sample `channel` of clip frame `frame`, as -1..1.
  [[nodiscard]] static float Sample(const AudioClip& clip, uint64_t frame, int channel);

  int sampleRate_;
  int channels_;
  float masterVolume_ = 1.0f;
  bool masterPaused_ = false;
  std::map<uint64_t, Playing> voices_;
};

}  // namespace zv
