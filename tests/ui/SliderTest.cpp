// Slider values: clamped into the bounds (either way round), rounded with wholeNumbers, clamped
// again when the bounds move; onValueChanged runs only on a real change made through SetValue.

#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include "support/Journal.h"
#include "support/TestWorld.h"

namespace {

using zv::Slider;
using zvtest::Journal;
using zvtest::TestWorld;

// One setup and the value expected after setting `in`. min may be greater than max, in which case
// the two still span the same range.
struct ClampCase {
  float min, max;
  bool whole;
  float in, out;
};

// One slider serves all the cases, so each case sets both bounds and the rounding before the
// value; nothing left from the case before can then affect the result. With bounds 10 and 5, 12
// becomes 10 and 7 stays. With whole numbers, 3.6 becomes 4.
TEST(SliderTest, SetValueClampsIntoTheBoundsAndRounds) {
  TestWorld tw;
  auto* slider = tw->CreateGameObject("Volume")->AddComponent<Slider>();
  const ClampCase cases[] = {
      {0, 1, false, 0.4f, 0.4f}, {0, 1, false, -3, 0},   {0, 1, false, 7, 1},
      {5, 10, false, 0, 5},      {5, 10, false, 11, 10}, {10, 5, false, 7, 7},
      {10, 5, false, 12, 10},    {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4},
      {0, 10, true, 10.4f, 10},  {2, 2, false, 9, 2},
  };
  for (const ClampCase& c : cases) {
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->value(), c.out)
        << "[" << c.min << ", " << c.max << "]" << (c.whole ? " whole" : "") << " set " << c.in;
  }
}

TEST(SliderTest, MovingABoundOrTurningOnWholeNumbersClampsTheValueAgain) {
  TestWorld tw;
  auto* slider = tw->CreateGameObject("Volume")->AddComponent<Slider>();
  slider->SetMaxValue(10);
  slider->SetValue(8.6f);
  // Lowering the bound pulls 8.6 down to 6 with no call to SetValue.
  slider->SetMaxValue(6);
  EXPECT_FLOAT_EQ(slider->value(), 6);
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  slider->SetValue(2.5f);
  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->value(), 3);  // round half away from zero
  // The position within the bounds: (3 - 0) / (10 - 0).
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
}

TEST(SliderTest, OnValueChangedRunsOnlyWhenSetValueChangesTheValue) {
  TestWorld tw;
  tw.Load({{{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
           {{"name", "Volume"},
            {"components",
             {{{"type", "Slider"},
               {"value", 0.5},
               {"onValueChanged",
                {{{"ref", "Log"}, {"component", "TestRecorder"}, {"call", "Ping"}}}}}}}}});
  auto* slider = tw.Get<Slider>("Volume");
  EXPECT_TRUE(Journal::Matching("Ping").empty()) << "reading content notifies nobody";
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);

  // This step, from 0.5 to 1, is the one that notifies. The repeat changes nothing, and the silent
  // setter changes the value without running the event, which leaves a count of 1.
  slider->SetValue(1.0f);
  slider->SetValue(1.0f);
  slider->SetValue(3.0f);  // clamps to the value it already has
  slider->SetValueWithoutNotify(0.2f);
  EXPECT_EQ(Journal::Matching("Ping").size(), 1u);
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
}

// The value must be clamped against the bounds from content, whatever order the fields are read
// in. If 7 were first clamped to the default maximum of 1, raising the minimum to 5 would leave 5.
// Plain gives no bounds, so its 3 does end at 1.
TEST(SliderTest, ContentBoundsHoldTheValueGivenWithThem) {
  TestWorld tw;
  tw.Load(
      {{{"name", "Plain"}, {"components", {{{"type", "Slider"}, {"value", 3}}}}},
       {{"name", "Ranged"},
        {"components", {{{"type", "Slider"}, {"value", 7}, {"minValue", 5}, {"maxValue", 10}}}}},
       {{"name", "Negative"},
        {"components",
         {{{"type", "Slider"}, {"value", -7}, {"minValue", -10}, {"maxValue", -5}}}}}});
  EXPECT_FLOAT_EQ(tw.Get<Slider>("Plain")->value(), 1.0f);
  EXPECT_FLOAT_EQ(tw.Get<Slider>("Ranged")->value(), 7.0f);
  EXPECT_FLOAT_EQ(tw.Get<Slider>("Negative")->value(), -7.0f);
}

}  // namespace
