#include "platform/render/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zv {
namespace {

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Bytes to the values averaged (light for sRGB colours) and back, by tables made once.
class ChannelCodec {
 public:
  explicit ChannelCodec(bool srgb) : srgb_(srgb) {
    for (int i = 0; i < 256; ++i) {
      const float unit = static_cast<float>(i) / 255.0f;
      decode_[i] = srgb ? SrgbToLinear(unit) : unit;
    }
    for (int i = 0; i < 255; ++i)
      midpoints_[i] = SrgbToLinear((static_cast<float>(i) + 0.5f) / 255.0f);
    for (int k = 0; k <= kSteps; ++k) {
      const float v = static_cast<float>(k) / kSteps;
      guess_[k] = static_cast<uint8_t>(std::upper_bound(midpoints_.begin(), midpoints_.end(), v) -
                                       midpoints_.begin());
    }
  }

  [[nodiscard]] float Decode(uint8_t byte, bool colour) const {
    return colour ? decode_[byte] : static_cast<float>(byte) / 255.0f;
  }

  [[nodiscard]] uint8_t Encode(float v, bool colour) const {
    v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    if (!colour || !srgb_) return static_cast<uint8_t>(std::lround(v * 255.0f));
    // The nearest sRGB byte: as many as there are byte midpoints at or below the value. The
    // table is within a byte or so; the midpoints settle it.
    int b = guess_[static_cast<int>(v * kSteps)];
    while (b < 255 && midpoints_[b] <= v) ++b;
    while (b > 0 && midpoints_[b - 1] > v) --b;
    return static_cast<uint8_t>(b);
  }

 private:
  static constexpr int kSteps = 4096;
  bool srgb_;
  std::array<float, 256> decode_{};
  std::array<float, 255> midpoints_{};
  std::array<uint8_t, kSteps + 1> guess_{};
};

const ChannelCodec& ChannelCodecFor(bool srgb) {
  static const ChannelCodec plain(false);
  static const ChannelCodec light(true);
  return srgb ? light : plain;
}

// Where a pixel's centre falls among the source's pixels along one side: the two read and the
// weight of the second.
struct Tap {
  int first = 0;
  int second = 0;
  float weight = 0.0f;
};

std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const float at =
        (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
    const float base = std::floor(at);
    const int first = static_cast<int>(base);
    taps[i] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1), at - base};
  }
  return taps;
}

// The next level: each pixel the level above read bilinearly at its centre.
TexturePixels Half(const TexturePixels& from, const ChannelCodec& codec) {
  TexturePixels out;
  out.width = std::max(1, from.width / 2);
  out.height = std::max(1, from.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  const std::vector<Tap> columns = Taps(from.width, out.width);
  const std::vector<Tap> rows = Taps(from.height, out.height);
  const size_t stride = static_cast<size_t>(from.width) * 4;
  uint8_t* o = out.rgba.data();
  for (const Tap& ty : rows) {
    const uint8_t* upper = &from.rgba[ty.first * stride];
    const uint8_t* lower = &from.rgba[ty.second * stride];
    for (const Tap& tx : columns) {
      const uint8_t* a = upper + static_cast<size_t>(tx.first) * 4;
      const uint8_t* b = upper + static_cast<size_t>(tx.second) * 4;
      const uint8_t* c = lower + static_cast<size_t>(tx.first) * 4;
      const uint8_t* d = lower + static_cast<size_t>(tx.second) * 4;
      for (int k = 0; k < 4; ++k) {
        const bool colour = k != 3;
        const float ta = codec.Decode(a[k], colour);
        const float tc = codec.Decode(c[k], colour);
        const float top = ta + (codec.Decode(b[k], colour) - ta) * tx.weight;
        const float bottom = tc + (codec.Decode(d[k], colour) - tc) * tx.weight;
        *o++ = codec.Encode(top + (bottom - top) * ty.weight, colour);
      }
    }
  }
  return out;
}

}  // namespace

std::vector<TexturePixels> MipChain::Levels(const TexturePixels& picture, bool srgb) {
  std::vector<TexturePixels> levels;
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    return levels;
  }
  const ChannelCodec& codec = ChannelCodecFor(srgb);
  // Each level is made from the one before, as stored (in bytes), as the GPU makes them.
  const TexturePixels* from = &picture;
  while (from->width > 1 || from->height > 1) {
    levels.push_back(Half(*from, codec));
    from = &levels.back();
  }
  return levels;
}

}  // namespace zv
