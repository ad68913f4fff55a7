/*
 * Keeps a slider's value within its bounds by passing every write through Clamped, whether the
 * value, a bound or the rounding changes. Only SetValue compares before and after to run
 * onValueChanged; content and changed bounds move the value silently.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/Registration.h"

namespace zv {

float Slider::Clamped(float v) const {
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  // Rounding comes before the clamp, so its result cannot leave the bounds.
  if (whole_) v = std::round(v);
  return std::clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamped(v);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  value_ = Clamped(value_);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  value_ = Clamped(value_);
}

void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  value_ = Clamped(value_);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Swapped bounds work: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * t);
}

ZV_REGISTER_COMPONENT(Slider, "Slider",
                      property("value", &Slider::value, &Slider::SetValueWithoutNotify),
                      property("minValue", &Slider::minValue, &Slider::SetMinValue),
                      property("maxValue", &Slider::maxValue, &Slider::SetMaxValue),
                      property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers),
                      field("onValueChanged", &Slider::onValueChanged),
                      operation("SetValue", &Slider::SetValue));

}  // namespace zv
