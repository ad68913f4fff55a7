/*
 * Turns the bytes of a WAV file into an AudioClip, or builds a silent clip from a length, rate and
 * channel count. FromWav first walks the chunks and keeps the first format and the first sample
 * block, then checks the format's fields against one another and against the sample size. The clip
 * is created only after the last check, so a rejected file yields one error and a null pointer,
 * never a half-filled clip.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "platform/scene/AssetDatabase.h"

namespace zv {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr uint32_t kMaxSampleRate = 384000;

// Little-endian reads at an offset the caller has checked.
uint16_t U16(std::string_view b, size_t at) {
  // Each char goes through uint8_t because char may be signed: 0x80 would otherwise widen to a
  // negative int and set the high bits. Bytes 0x80 0x01 give 0x0180, or 384.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t U32(std::string_view b, size_t at) {
  // The high half is widened before the shift, since a uint16_t promotes to int and a set top bit
  // would land in the sign.
  return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}

struct Format {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

// Reads a "fmt " chunk body; returns an error message, empty when it is sound.
std::string ReadFormat(std::string_view body, Format& f) {
  // 16 bytes cover the last fixed field, the two bytes read at offset 14.
  if (body.size() < 16) {
    return "the \"fmt \" chunk is " + std::to_string(body.size()) + " bytes, expected at least 16";
  }
  f.code = U16(body, 0);
  f.channels = U16(body, 2);
  f.sampleRate = U32(body, 4);
  f.blockAlign = U16(body, 12);
  f.bits = U16(body, 14);
  if (f.code == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID at offset 24.
    if (body.size() < 26) return "the extensible \"fmt \" chunk is too short for its sub-format";
    // Replacing the code here lets the later checks and messages treat an extensible file like a
    // plain one.
    f.code = U16(body, 24);
  }
  return "";
}

// Decides on code and bit depth together, so 24-bit PCM or 64-bit float comes back empty.
std::optional<SampleFormat> SampleFormatOf(const Format& f) {
  if (f.code == kFormatPcm && f.bits == 8) return SampleFormat::Pcm8;
  if (f.code == kFormatPcm && f.bits == 16) return SampleFormat::Pcm16;
  if (f.code == kFormatFloat && f.bits == 32) return SampleFormat::Float32;
  return std::nullopt;
}

std::string DescribeFormat(const Format& f) {
  if (f.code == kFormatPcm) return std::to_string(f.bits) + "-bit PCM";
  if (f.code == kFormatFloat) return std::to_string(f.bits) + "-bit float";
  return "format code " + std::to_string(f.code);
}

}  // namespace

int AudioClip::BytesPerSample(SampleFormat format) {
  switch (format) {
    case SampleFormat::Pcm8:
      return 1;
    case SampleFormat::Pcm16:
      return 2;
    case SampleFormat::Float32:
      return 4;
  }
  return 1;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, const std::string& file,
                                              ContentErrors& errors) {
  auto fail = [&](const std::string& message) {
    errors.push_back({file, "", "not a sound this game can play: " + message});
    return nullptr;
  };
  // The chunk views below point into `bytes`; nothing is copied until the clip is filled.
  const std::string_view b(bytes);
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    return fail("expected a RIFF/WAVE file (\"RIFF\" and \"WAVE\" in its first 12 bytes)");
  }
  // Chunks follow the 12-byte header: a 4-byte id, a 4-byte size, the body and a pad byte when
  // the size is odd. Offsets are 64-bit so a huge declared size cannot wrap around.
  std::optional<Format> format;
  std::optional<std::string_view> data;
  uint64_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk without an
  // error.
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint64_t size = U32(b, at + 4);
    const uint64_t body = at + 8;
    if (body + size > b.size()) {
      return fail("the \"" + std::string(id) + "\" chunk declares " + std::to_string(size) +
                  " bytes but only " + std::to_string(b.size() - body) +
                  " remain (the file is truncated)");
    }
    // The two chunks may come in either order; repeats and unknown ids are skipped.
    if (id == "fmt " && !format) {
      Format f;
      if (std::string error = ReadFormat(b.substr(body, size), f); !error.empty()) {
        return fail(error);
      }
      format = f;
    } else if (id == "data" && !data) {
      data = b.substr(body, size);
    }
    // A 5-byte body at offset 20 ends at 25, and the pad byte puts the next header at 26. If the
    // file's last pad byte is absent, `at` lands one past the end and the loop stops.
    at = body + size + (size & 1);
  }
  if (!format) return fail("no \"fmt \" chunk");
  if (!data) return fail("no \"data\" chunk");
  const Format& f = *format;
  const std::optional<SampleFormat> sample = SampleFormatOf(f);
  if (!sample) {
    return fail("unsupported sample format " + DescribeFormat(f) +
                " (expected 8 or 16-bit PCM, or 32-bit float)");
  }
  // At least one channel also keeps frameBytes above zero for the division and remainder below.
  if (f.channels < 1 || f.channels > kMaxChannels) {
    return fail(std::to_string(f.channels) + " channels (expected 1 to " +
                std::to_string(kMaxChannels) + ")");
  }
  if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate) {
    return fail("a sample rate of " + std::to_string(f.sampleRate) + " Hz (expected 1 to " +
                std::to_string(kMaxSampleRate) + ")");
  }
  // A frame is one sample for every channel: 16-bit stereo gives 2 * 2 = 4 bytes.
  const int frameBytes = BytesPerSample(*sample) * f.channels;
  if (f.blockAlign != frameBytes) {
    return fail("a block align of " + std::to_string(f.blockAlign) + " bytes, expected " +
                std::to_string(frameBytes) + " for " + std::to_string(f.channels) +
                " channels of " + DescribeFormat(f));
  }
  // An empty chunk passes and gives a clip of 0 frames.
  if (data->size() % frameBytes != 0) {
    return fail("the \"data\" chunk (" + std::to_string(data->size()) +
                " bytes) ends inside a frame of " + std::to_string(frameBytes) + " bytes");
  }
  auto clip = std::make_shared<AudioClip>();
  clip->kind = "AudioClip";
  clip->format = *sample;
  clip->channels = f.channels;
  clip->sampleRate = static_cast<int>(f.sampleRate);
  clip->frames = data->size() / frameBytes;
  clip->samples.assign(data->data(), data->size());
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(double seconds, int sampleRate, int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->kind = "AudioClip";
  clip->format = SampleFormat::Pcm16;
  clip->channels = channels;
  clip->sampleRate = sampleRate;
  // A negative length counts as 0; 0.5 seconds at 44100 Hz gives 22050 frames.
  clip->frames = static_cast<uint64_t>(std::llround(std::max(0.0, seconds) * sampleRate));
  // The 2 is the bytes in a Pcm16 sample, so it must change with the format above. Zero bytes are
  // silence in signed 16-bit samples, whereas 8-bit WAV samples rest at 128.
  clip->samples.assign(clip->frames * channels * 2, '\0');
  return clip;
}

ZV_REGISTER_ASSET_FILE(".wav", &AudioClip::FromWav);

}  // namespace zv
