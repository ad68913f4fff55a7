// The size of the picture the 3D view is drawn into for a render scale: the view's own size at 1
// (and for anything that is not a scale below 1), else its sides times the scale, never below a
// quarter of them or one pixel.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/desktop/EdgeFilter.h"

namespace zv {
namespace {

struct PictureSizeCase {
  const char* what;
  glm::ivec2 view;
  float scale;
  glm::ivec2 picture;
};

TEST(EdgeFilterPictureSize, FollowsTheScaleWithinItsLimits) {
  const PictureSizeCase cases[] = {
      {"full size", {1280, 720}, 1.0f, {1280, 720}},
      {"half", {1280, 720}, 0.5f, {640, 360}},
      {"three quarters, rounded", {1281, 721}, 0.75f, {961, 541}},
      {"below the smallest scale", {1280, 720}, 0.1f, {320, 180}},
      {"a tiny window keeps a pixel", {1, 3}, 0.25f, {1, 1}},
      {"above 1", {1280, 720}, 2.0f, {1280, 720}},
      {"not a number", {1280, 720}, std::nanf(""), {1280, 720}},
  };
  for (const PictureSizeCase& c : cases) {
    EXPECT_EQ(EdgeFilter::PictureSize(c.view, c.scale), c.picture) << c.what;
  }
}

}  // namespace
}  // namespace zv
