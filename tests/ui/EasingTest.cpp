// Easing curves: every curve is registered by name and lands exactly on its ends; the familiar
// ones pass through their textbook midpoints.

#include "platform/ui/Easing.h"

#include <gtest/gtest.h>

#include "platform/reflect/Registry.h"

namespace {

using zv::Ease;

// The loop casts the integers from 0 up to OutElastic, so it covers the whole enum as long as the
// enumerators run without gaps and OutElastic stays last.
TEST(UiEasing, EveryCurveIsRegisteredAndStartsAndEndsExactly) {
  const zv::EnumInfo* info = zv::Registry::Get().FindEnum(typeid(Ease));
  ASSERT_NE(info, nullptr);
  for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
    const Ease e = static_cast<Ease>(i);
    // Asserted, not expected, because the next line dereferences the pointer.
    ASSERT_NE(info->NameOf(i), nullptr) << "curve " << i << " has no registered name";
    const std::string& name = *info->NameOf(i);
    // Compared exactly, without a tolerance: an end that is merely close would leave an animated
    // value short of its target.
    EXPECT_EQ(zv::ApplyEase(e, 0.0f), 0.0f) << name;
    EXPECT_EQ(zv::ApplyEase(e, 1.0f), 1.0f) << name;
    EXPECT_EQ(zv::ApplyEase(e, -0.5f), 0.0f) << name << " clamps below 0";
    EXPECT_EQ(zv::ApplyEase(e, 7.0f), 1.0f) << name << " clamps above 1";
  }
}

TEST(UiEasing, CurvesPassThroughTheirKnownPoints) {
  const struct {
    Ease ease;
    float t, value;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},     {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InSine, 0.5f, 0.29289322f},
  };
  for (const auto& c : cases) {
    // Worked by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, OutCubic at 0.5 is 1 - 0.125 =
    // 0.875, and OutSine at 0.5 is sin(45°).
    EXPECT_NEAR(zv::ApplyEase(c.ease, c.t), c.value, 1e-5)
        << *zv::Registry::Get().FindEnum(typeid(Ease))->NameOf(static_cast<int>(c.ease));
  }
}

TEST(UiEasing, BackCurvesOvershootAndBounceStaysInRange) {
  // Clamping applies to the time and not to the result, so a back curve may leave 0..1 between its
  // ends.
  EXPECT_GT(zv::ApplyEase(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_LT(zv::ApplyEase(Ease::InBack, 0.2f), 0.0f);
  // Counted in whole steps, so the last sample is 1 itself.
  for (int step = 0; step <= 100; ++step) {
    const float t = static_cast<float>(step) / 100.0f;
    const float b = zv::ApplyEase(Ease::OutBounce, t);
    EXPECT_GE(b, 0.0f) << t;
    EXPECT_LE(b, 1.0f + 1e-6f) << t;
  }
}

}  // namespace
