#pragma once
// Slider: a value between minValue and maxValue (0 and 1 unless content says otherwise). Every
// change of value or bounds clamps the value again; with wholeNumbers it is also rounded.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {

class Slider : public Behaviour {
 public:
  // Runs after SetValue changed the value; listeners read the new one from value().
  SceneEvent onValueChanged;

  // The current value, always within the bounds.
  [[nodiscard]] float value() const { return value_; }
  // Sets the value (clamped, rounded with wholeNumbers) and runs onValueChanged if it changed.
  void SetValue(float v);
  // Sets the value as SetValue does, without running onValueChanged (content and probes).
  void SetValueWithoutNotify(float v);
  // The lower bound; when above maxValue the two are taken the other way round.
  [[nodiscard]] float minValue() const { return min_; }
  // Sets the lower bound and clamps the value again.
  void SetMinValue(float v);
  // The upper bound.
  [[nodiscard]] float maxValue() const { return max_; }
  // Sets the upper bound and clamps the value again.
  void SetMaxValue(float v);
  // Whether the value snaps to whole numbers.
  [[nodiscard]] bool wholeNumbers() const { return whole_; }
  // Turns snapping on or off, rounding the value at once.
  void SetWholeNumbers(bool v);
  // The value as a fraction of the way from minValue to maxValue (0 when the bounds are equal).
  [[nodiscard]] float normalizedValue() const;
  // Sets the value at fraction `t` of the way, as SetValue does.
  void SetNormalizedValue(float t);

 private:
  [[nodiscard]] float Clamped(float v) const;

  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
};

}  // namespace zv
