// Generated pictures: every name gives a full, repeatable picture; repeating ones meet their own
// edges without a visible step; text written on a picture covers it and stays inside it.

#include "platform/render/TextureGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/TextRasterizer.h"

namespace {

using zv::TextRasterizer;
using zv::TextureGenerator;
using zv::TexturePixels;

int Channel(const TexturePixels& p, int x, int y, int c) {
  return p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + c];
}

// How many pixels differ from `before` by more than a few steps on some channel.
int Changed(const TexturePixels& before, const TexturePixels& after) {
  int n = 0;
  for (size_t i = 0; i < before.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(before.rgba[i + c] - after.rgba[i + c]) > 8) {
        ++n;
        break;
      }
    }
  }
  return n;
}

TEST(TextureGenerator, EveryNameGivesTheSameOpaquePictureEachTime) {
  for (std::string_view name : TextureGenerator::kNames) {
    const TexturePixels a = TextureGenerator::Make(name);
    ASSERT_GT(a.width, 0) << name;
    ASSERT_EQ(a.rgba.size(), static_cast<size_t>(a.width) * a.height * 4) << name;
    EXPECT_EQ(a.rgba, TextureGenerator::Make(name).rgba) << name;
    EXPECT_EQ(Channel(a, a.width / 3, a.height / 3, 3), 255) << name;
    EXPECT_TRUE(TextureGenerator::Known(name));
  }
  EXPECT_FALSE(TextureGenerator::Known("Wood")) << "names are exact";
  EXPECT_TRUE(TextureGenerator::Make("marble").empty());
}

TEST(TextureGenerator, NoiseRepeatsOverItsPeriodSoTiledPicturesHaveNoSeams) {
  // A power of two and another period, below zero too.
  for (int period : {8, 6}) {
    for (float x : {0.0f, 0.3f, 2.7f, 7.9f}) {
      for (float y : {0.0f, 1.5f, 6.2f}) {
        const auto p = static_cast<float>(period);
        EXPECT_NEAR(TextureGenerator::Noise(x, y, period, 3),
                    TextureGenerator::Noise(x + p, y - 2 * p, period, 3), 1e-5f)
            << period;
        EXPECT_NEAR(TextureGenerator::Noise(x - 3 * p, y, period, 3),
                    TextureGenerator::Noise(x, y, period, 3), 1e-5f)
            << period;
      }
    }
  }
  // The last column of a repeating picture runs into its first without a jump.
  for (std::string_view name : {"wall"}) {
    const TexturePixels p = TextureGenerator::Make(name);
    for (int y = 0; y < p.height; y += 17) {
      EXPECT_LE(std::abs(Channel(p, 0, y, 1) - Channel(p, p.width - 1, y, 1)), 24) << name << y;
    }
  }
}

TEST(TextureGenerator, TheLinesArrowsPointAlongItAndRunOnWithoutASeam) {
  const TexturePixels p = TextureGenerator::Make("arrows");
  // Where the light chevron starts on a row, scanning along the line.
  auto firstLight = [&](int y) {
    for (int x = 0; x < p.width; ++x) {
      if (Channel(p, x, y, 1) > 200) return x;
    }
    return -1;
  };
  const int tip = firstLight(p.height / 2);
  const int arm = firstLight(p.height / 5);
  ASSERT_GE(tip, 0);
  ASSERT_GE(arm, 0);
  EXPECT_GT(tip, arm + p.width / 5) << "the middle leads, so the chevron points toward +u";
  EXPECT_LT(Channel(p, 0, p.height / 2, 1), 160) << "between chevrons the band is darker";
  for (int y = 0; y < p.height; y += 7) {
    EXPECT_LE(std::abs(Channel(p, 0, y, 1) - Channel(p, p.width - 1, y, 1)), 24) << y;
  }
}

TEST(TextRasterizer, WritesCentredTextThatWrapsAndShrinksToFit) {
  TextRasterizer writer;
  if (!writer.ready()) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
  const TexturePixels board = TextureGenerator::Make("chalkboard");
  TextRasterizer::Style style;
  style.pixelHeight = 90;
  style.margin = 30;

  TexturePixels written = board;
  writer.Write(written, "Hi", style);
  const int cover = Changed(board, written);
  EXPECT_GT(cover, 200) << "letters are drawn";
  // Centred: nothing written in the left quarter for a short word.
  TexturePixels left = board;
  for (int y = 0; y < board.height; ++y) {
    for (int x = 0; x < board.width / 4; ++x) {
      for (int c = 0; c < 4; ++c) {
        left.rgba[(static_cast<size_t>(y) * board.width + x) * 4 + c] =
            written.rgba[(static_cast<size_t>(y) * board.width + x) * 4 + c];
      }
    }
  }
  EXPECT_EQ(Changed(board, left), 0) << "a short word stays in the middle";

  const std::string sentence = "The quick brown fox jumps over the lazy dog and keeps on running";
  const auto lines = writer.Lines(sentence, style, board.width);
  EXPECT_GE(lines.size(), 2u) << "a long sentence wraps";
  EXPECT_EQ(writer.Lines("one\ntwo", style, board.width).size(), 2u) << "its own line breaks";

  // Far more text than fits still draws, smaller, and nothing lands in the margin rows.
  TexturePixels crowded = board;
  writer.Write(crowded, sentence + "\n" + sentence + "\n" + sentence, style);
  EXPECT_GT(Changed(board, crowded), cover);
  for (int x = 0; x < board.width; ++x) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(Channel(crowded, x, 2, c), Channel(board, x, 2, c));
  }
}

}  // namespace
