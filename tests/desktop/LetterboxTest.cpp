// The reference screen placed in windows of other shapes: bars on the long side, the picture
// centred and scaled, and window and reference pixels mapped both ways.

#include "platform/desktop/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using zv::Letterbox;

TEST(Letterbox, KeepsTheReferenceAspectCentredInAnyWindow) {
  const struct {
    const char* what;
    glm::ivec2 window;
    glm::ivec4 viewport;  // top-left origin
    float scale;
  } cases[] = {
      {"same size", {1280, 720}, {0, 0, 1280, 720}, 1.0f},
      {"twice the pixels", {2560, 1440}, {0, 0, 2560, 1440}, 2.0f},
      {"wider: bars left and right", {1600, 720}, {160, 0, 1280, 720}, 1.0f},
      {"taller: bars above and below", {640, 720}, {0, 180, 640, 360}, 0.5f},
      {"square", {1000, 1000}, {0, 218, 1000, 563}, 1000.0f / 1280.0f},
  };
  for (const auto& c : cases) {
    const Letterbox box({1280, 720}, c.window);
    EXPECT_EQ(box.viewport(), c.viewport) << c.what;
    EXPECT_FLOAT_EQ(box.scale(), c.scale) << c.what;
  }
}

TEST(Letterbox, MapsPointerAndUiPixelsBothWaysAndFlipsForGl) {
  const Letterbox box({1280, 720}, {640, 720});  // picture at y 180..540, half size
  EXPECT_EQ(box.ToReference({0, 180}), glm::vec2(0, 0));
  EXPECT_EQ(box.ToReference({320, 360}), glm::vec2(640, 360));
  EXPECT_EQ(box.ToReference({640, 540}), glm::vec2(1280, 720));
  // Above the picture is above the reference screen.
  EXPECT_LT(box.ToReference({10, 100}).y, 0.0f);
  EXPECT_EQ(box.ToWindow(box.ToReference({123, 456})), glm::vec2(123, 456));
  // GL counts from the bottom: the bar below is as tall as the one above.
  EXPECT_EQ(box.glViewport(), glm::ivec4(0, 180, 640, 360));
  const Letterbox offCentre({100, 100}, {300, 200});
  EXPECT_EQ(offCentre.viewport(), glm::ivec4(50, 0, 200, 200));
}

TEST(Letterbox, DegenerateSizesGiveAUsableIdentity) {
  for (const auto& [reference, window] : {std::pair{glm::ivec2(0, 720), glm::ivec2(1280, 720)},
                                          std::pair{glm::ivec2(1280, 720), glm::ivec2(0, 0)}}) {
    const Letterbox box(reference, window);
    EXPECT_EQ(box.scale(), 1.0f);
    EXPECT_EQ(box.ToReference({5, 7}), glm::vec2(5, 7));
  }
}

}  // namespace
