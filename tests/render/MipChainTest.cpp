// Smaller copies of a picture: their sizes down to one pixel, averages worked out as light for
// sRGB pictures, and nothing drifting from level to level.

#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using zv::MipChain;
using zv::TexturePixels;

TexturePixels Filled(int w, int h, std::vector<uint8_t> rgba) {
  TexturePixels p;
  p.width = w;
  p.height = h;
  for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), rgba.begin(), rgba.end());
  return p;
}

// Black and white pixels alternating, alpha 0 and 255 alternating the other way.
TexturePixels Checker(int size) {
  TexturePixels p = Filled(size, size, {0, 0, 0, 0});
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
      const uint8_t c = (x + y) % 2 == 0 ? 255 : 0;
      px[0] = px[1] = px[2] = c;
      px[3] = static_cast<uint8_t>(255 - c);
    }
  }
  return p;
}

TEST(MipChain, LevelsHalveEachSideDownToOnePixel) {
  const std::vector<std::pair<std::pair<int, int>, std::vector<std::pair<int, int>>>> cases = {
      {{4, 4}, {{2, 2}, {1, 1}}},
      {{8, 2}, {{4, 1}, {2, 1}, {1, 1}}},
      {{5, 3}, {{2, 1}, {1, 1}}},
      {{1, 4}, {{1, 2}, {1, 1}}},
      {{1, 1}, {}},
  };
  for (const auto& [size, expected] : cases) {
    const auto levels = MipChain::Levels(Filled(size.first, size.second, {9, 9, 9, 9}), false);
    std::vector<std::pair<int, int>> sizes;
    for (const TexturePixels& l : levels) {
      sizes.emplace_back(l.width, l.height);
      EXPECT_EQ(l.rgba.size(), static_cast<size_t>(l.width) * l.height * 4);
    }
    EXPECT_EQ(sizes, expected) << size.first << "x" << size.second;
  }
  EXPECT_EQ(MipChain::Levels(TexturePixels{}, true).size(), 0u);
  TexturePixels shortOfPixels = Filled(4, 4, {1, 2, 3, 4});
  shortOfPixels.rgba.resize(10);
  EXPECT_EQ(MipChain::Levels(shortOfPixels, false).size(), 0u) << "a picture short of pixels";
}

TEST(MipChain, AnEvenPictureAveragesEachTwoByTwoAsLightWhenSrgb) {
  // Plain: half way in bytes. sRGB: half the light, which is brighter in bytes (188); alpha is
  // averaged as it is either way.
  for (const auto& [srgb, grey] : {std::pair{false, 128}, std::pair{true, 188}}) {
    const auto levels = MipChain::Levels(Checker(4), srgb);
    ASSERT_EQ(levels.size(), 2u);
    for (const TexturePixels& l : levels) {
      for (size_t i = 0; i < l.rgba.size(); i += 4) {
        EXPECT_EQ(l.rgba[i], grey) << "srgb " << srgb;
        EXPECT_EQ(l.rgba[i + 3], 128) << "srgb " << srgb;
      }
    }
  }
  // A plain 2 x 2 is the rounded mean of its four pixels.
  TexturePixels p = Filled(2, 2, {0, 0, 0, 0});
  p.rgba = {10, 0, 200, 255, 20, 0, 100, 255, 30, 1, 0, 0, 41, 0, 50, 0};
  const auto levels = MipChain::Levels(p, false);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].rgba, (std::vector<uint8_t>{25, 0, 88, 128}));
}

TEST(MipChain, AnEvenColourStaysTheSameAtEveryLevelOfAnyShape) {
  for (const bool srgb : {false, true}) {
    for (const auto& [w, h] : {std::pair{64, 64}, std::pair{96, 30}, std::pair{7, 3}}) {
      const std::vector<uint8_t> colour = {200, 37, 1, 254};
      const TexturePixels top = Filled(w, h, colour);
      for (const TexturePixels& l : MipChain::Levels(top, srgb)) {
        EXPECT_EQ(l.rgba, Filled(l.width, l.height, colour).rgba)
            << w << "x" << h << " level " << l.width << "x" << l.height << " srgb " << srgb;
      }
    }
  }
}

}  // namespace
