#include "platform/render/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zv {
namespace {

// One level of a picture in floats, 4 channels a pixel (colours as light for an sRGB picture).
struct Level {
  int width = 0;
  int height = 0;
  std::vector<float> rgba;

  [[nodiscard]] const float* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
};

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

const std::array<float, 256>& DecodeTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = SrgbToLinear(static_cast<float>(i) / 255.0f);
    return t;
  }();
  return table;
}

Level Decode(const TexturePixels& picture, bool srgb) {
  Level out{picture.width, picture.height, std::vector<float>(picture.rgba.size())};
  const std::array<float, 256>& decode = DecodeTable();
  for (size_t i = 0; i < picture.rgba.size(); ++i) {
    const uint8_t v = picture.rgba[i];
    out.rgba[i] = srgb && i % 4 != 3 ? decode[v] : static_cast<float>(v) / 255.0f;
  }
  return out;
}

// The sRGB byte nearest to a linear value: the bytes' midpoints decoded, searched.
uint8_t EncodeSrgb(float v) {
  static const std::array<float, 255> midpoints = [] {
    std::array<float, 255> t{};
    for (int i = 0; i < 255; ++i) t[i] = SrgbToLinear((static_cast<float>(i) + 0.5f) / 255.0f);
    return t;
  }();
  return static_cast<uint8_t>(std::upper_bound(midpoints.begin(), midpoints.end(), v) -
                              midpoints.begin());
}

uint8_t Encode(float v, bool srgb) {
  if (srgb) return EncodeSrgb(v);
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Where a pixel's centre falls among the source's pixels along one side: the two read and the
// weight of the second.
struct Tap {
  int first = 0;
  int second = 0;
  float weight = 0.0f;
};

Tap TapAt(int i, int from, int to) {
  const float at =
      (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
  const float base = std::floor(at);
  const int first = static_cast<int>(base);
  return {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1), at - base};
}

Level Half(const Level& from) {
  Level out{std::max(1, from.width / 2), std::max(1, from.height / 2), {}};
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    const Tap ty = TapAt(y, from.height, out.height);
    for (int x = 0; x < out.width; ++x) {
      const Tap tx = TapAt(x, from.width, out.width);
      const float* a = from.At(tx.first, ty.first);
      const float* b = from.At(tx.second, ty.first);
      const float* c = from.At(tx.first, ty.second);
      const float* d = from.At(tx.second, ty.second);
      float* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      for (int k = 0; k < 4; ++k) {
        const float top = a[k] + (b[k] - a[k]) * tx.weight;
        const float bottom = c[k] + (d[k] - c[k]) * tx.weight;
        o[k] = top + (bottom - top) * ty.weight;
      }
    }
  }
  return out;
}

TexturePixels Pixels(const Level& level, bool srgb) {
  TexturePixels out;
  out.width = level.width;
  out.height = level.height;
  out.rgba.resize(level.rgba.size());
  for (size_t i = 0; i < level.rgba.size(); ++i)
    out.rgba[i] = Encode(level.rgba[i], srgb && i % 4 != 3);
  return out;
}

}  // namespace

std::vector<TexturePixels> MipChain::Levels(const TexturePixels& picture, bool srgb) {
  std::vector<TexturePixels> levels;
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    return levels;
  }
  // Each level is made from the one before, as stored (in bytes), as the GPU makes them.
  const TexturePixels* from = &picture;
  while (from->width > 1 || from->height > 1) {
    levels.push_back(Pixels(Half(Decode(*from, srgb)), srgb));
    from = &levels.back();
  }
  return levels;
}

}  // namespace zv
