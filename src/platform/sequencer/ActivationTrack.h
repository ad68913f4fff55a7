#pragma once
// Activation track: its bound object is active while any clip runs and inactive outside them.
// When the director stops, `postPlayback` says what the object is left as: Active, Inactive,
// Revert (as it was when the graph started; the default) or LeaveAsIs.

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

enum class ActivationPostPlayback { Active = 0, Inactive = 1, Revert = 2, LeaveAsIs = 3 };

struct ActivationBehaviour : ClipBehaviour {};

class ActivationTrack : public TrackAsset {
 public:
  using Behaviour = ActivationBehaviour;
  using Binding = GameObject;
  // The bound object's state once the director stops.
  ActivationPostPlayback postPlayback = ActivationPostPlayback::Revert;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
