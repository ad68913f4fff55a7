#pragma once
// AudioClip: a sound loaded from a .wav file (RIFF/WAVE, PCM 8 or 16-bit, or 32-bit float, any
// number of channels). The samples are kept as the file stores them, interleaved and little
// endian, for a backend to play.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/reflect/Asset.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/ContentError.h"

namespace zv {

// How one sample is stored.
enum class SampleFormat { Pcm8, Pcm16, Float32 };

class AudioClip : public Asset {
 public:
  // Sample encoding.
  SampleFormat format = SampleFormat::Pcm16;
  // Channels per frame [Limits: 1 <= value <= 8].
  int channels = 1;
  // Frames per second [Limits: 1 <= value <= 384000].
  int sampleRate = 44100;
  // Number of frames (one sample per channel each).
  uint64_t frames = 0;
  // The sample data, frames x channels samples.
  std::string samples;

  // Length in seconds.
  [[nodiscard]] double length() const {
    return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
  }
  // Bytes per sample of `format`.
  [[nodiscard]] static int BytesPerSample(SampleFormat format);

  // Reads a .wav file's bytes; adds an error naming `file` and returns nullptr when the file is
  // not a sound this clip can hold. Never reads past the end of `bytes`.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromWav(const std::string& bytes,
                                                          const std::string& file,
                                                          ContentErrors& errors);
  // A silent clip made in code (tests, generated sounds) [Limits: seconds >= 0].
  [[nodiscard]] static std::shared_ptr<AudioClip> Silent(double seconds, int sampleRate = 44100,
                                                         int channels = 1);
};

// The name error messages use for clip fields.
template <>
struct TypeName<AudioClip> {
  static std::string Get() { return "AudioClip"; }
};

}  // namespace zv
