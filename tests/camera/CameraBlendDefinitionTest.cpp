// Blend styles: where each one stands halfway through, its ends, and the custom curve.

#include "platform/camera/CameraBlendDefinition.h"

#include <gtest/gtest.h>

namespace {

using zv::CameraBlendDefinition;
using zv::CameraBlendStyle;

struct Midpoint {
  CameraBlendStyle style;
  float weight;  // at progress 0.5
};

// Runs the body below once per style in the list at the end. Cut cannot join that list: its weight
// is already 1 at progress 0, where the first expectation wants 0.
class BlendMidpointTest : public ::testing::TestWithParam<Midpoint> {};

TEST_P(BlendMidpointTest, StartsAtZeroEndsAtOneAndRisesThrough) {
  CameraBlendDefinition d;
  d.style = GetParam().style;
  EXPECT_FLOAT_EQ(d.Weight(0.0f), 0.0f);
  EXPECT_NEAR(d.Weight(0.5f), GetParam().weight, 1e-5);
  EXPECT_FLOAT_EQ(d.Weight(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(d.Weight(-1.0f), 0.0f);  // clamped outside the blend
  EXPECT_FLOAT_EQ(d.Weight(2.0f), 1.0f);
  float last = 0.0f;
  // Twenty steps of 0.05. EXPECT_GE lets the weight stand still from one step to the next, but not
  // fall.
  for (int i = 1; i <= 20; ++i) {
    const float w = d.Weight(i / 20.0f);
    EXPECT_GE(w, last) << "falls at " << i / 20.0f;
    last = w;
  }
}

// The In and Out styles mirror each other at the midpoint: 0.375 + 0.625 and 0.125 + 0.875 both
// make 1.
INSTANTIATE_TEST_SUITE_P(Styles, BlendMidpointTest,
                         ::testing::Values(Midpoint{CameraBlendStyle::EaseInOut, 0.5f},
                                           Midpoint{CameraBlendStyle::EaseIn, 0.375f},
                                           Midpoint{CameraBlendStyle::EaseOut, 0.625f},
                                           Midpoint{CameraBlendStyle::HardIn, 0.125f},
                                           Midpoint{CameraBlendStyle::HardOut, 0.875f},
                                           Midpoint{CameraBlendStyle::Linear, 0.5f}));

// Two separate ways to get a cut: the Cut style, or a time of zero with the style left at its
// default.
TEST(CameraBlendDefinitionTest, CutAndZeroTimeShowTheNewCameraAtOnce) {
  CameraBlendDefinition cut;
  cut.style = CameraBlendStyle::Cut;
  EXPECT_TRUE(cut.IsCut());
  EXPECT_FLOAT_EQ(cut.Weight(0.0f), 1.0f);
  CameraBlendDefinition instant;
  instant.time = 0.0f;
  EXPECT_TRUE(instant.IsCut());
  CameraBlendDefinition byDefault;
  EXPECT_FALSE(byDefault.IsCut());
  EXPECT_EQ(byDefault.style, CameraBlendStyle::EaseInOut);
  EXPECT_FLOAT_EQ(byDefault.time, 2.0f);
}

TEST(CameraBlendDefinitionTest, CustomCurveIsLinearBetweenItsPointsAndFlatOutside) {
  CameraBlendDefinition d;
  d.style = CameraBlendStyle::Custom;
  d.curve = {{0.2f, 0.0f}, {0.3f, 0.8f}, {0.8f, 1.0f}};
  EXPECT_FLOAT_EQ(d.Weight(0.1f), 0.0f);
  // Halfway from 0.2 to 0.3, so half of the rise from 0 to 0.8.
  EXPECT_NEAR(d.Weight(0.25f), 0.4f, 1e-5);
  // Halfway from 0.3 to 0.8: 0.8 + 0.5 x 0.2 = 0.9.
  EXPECT_NEAR(d.Weight(0.55f), 0.9f, 1e-5);
  EXPECT_FLOAT_EQ(d.Weight(0.9f), 1.0f);
  d.curve.clear();  // no points: even speed
  EXPECT_NEAR(d.Weight(0.3f), 0.3f, 1e-6);
}

}  // namespace
