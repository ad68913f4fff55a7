#pragma once
// WeightedBlend: the value a mixer writes for a blended property: the clips' values weighted by
// their weights, with the weight they leave (1 minus their sum, when below 1) on `rest`; when the
// weights add up to more than 1 they are scaled down to 1.

#include "platform/sequencer/TrackMixer.h"

namespace zv {

template <class B, class V, class Get>
V WeightedBlend(const MixerFrame& frame, const V& rest, Get get) {
  V sum = rest * 0.0f;
  float total = 0.0f;
  for (const MixerInput& in : frame.inputs) {
    if (in.weight <= 0.0f) continue;
    sum = sum + get(*static_cast<const B*>(in.behaviour)) * in.weight;
    total += in.weight;
  }
  if (total > 1.0f) return sum * (1.0f / total);
  return sum + rest * (1.0f - total);
}

}  // namespace zv
