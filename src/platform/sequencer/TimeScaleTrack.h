#pragma once
// Time-scale track (no binding): while the director plays, the world's time scale is the clips'
// `timeScale` weighted by their weights, with the rest of the weight at 1 (so 1 outside clips).
// When the director stops, the time scale goes back to what it was when the graph started.

#include <memory>

#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct TimeScaleBehaviour : ClipBehaviour {
  float timeScale = 1.0f;  // [Limits: value >= 0]
};

class TimeScaleTrack : public TrackAsset {
 public:
  using Behaviour = TimeScaleBehaviour;
  using Binding = void;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
