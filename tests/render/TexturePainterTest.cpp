// Painting the generated pictures on worker threads gives the pictures painted in line, however
// many workers there are, and a painter dropped early does not hang.

#include "platform/render/TexturePainter.h"

#include <gtest/gtest.h>

#include "platform/render/MipChain.h"

namespace {

using zv::MipChain;
using zv::TextureGenerator;
using zv::TexturePainter;

TEST(TexturePainter, GivesEveryPictureAndItsLevelsWhateverThreadPaintedThem) {
  for (const int workers : {0, 1, 3}) {
    TexturePainter painter(true, workers);
    const TexturePainter::Pictures pictures = painter.Take();
    for (size_t i = 0; i < pictures.size(); ++i) {
      const auto name = TextureGenerator::kNames[i];
      const zv::TexturePixels expected = TextureGenerator::Make(name);
      EXPECT_EQ(pictures[i].picture.rgba, expected.rgba) << name << ", workers " << workers;
      const auto levels = MipChain::Levels(expected, true);
      ASSERT_EQ(pictures[i].levels.size(), levels.size()) << name;
      for (size_t l = 0; l < levels.size(); ++l) {
        EXPECT_EQ(pictures[i].levels[l].rgba, levels[l].rgba) << name << " level " << l;
      }
    }
    EXPECT_TRUE(painter.Take()[0].picture.empty()) << "handed over once";
  }
}

TEST(TexturePainter, ADroppedPainterStopsWithoutTakingThePictures) {
  { TexturePainter painter(false, 2); }
  SUCCEED();
}

}  // namespace
