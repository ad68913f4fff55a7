#pragma once
// Signal track: markers that each call, once when the playhead passes them, the bound
// SignalReceiver's reaction to their signal name. An unbound signal track does nothing.

#include <memory>
#include <string>

#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/SignalReceiver.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct SignalMarker {
  std::string signal;
};

struct SignalBehaviour : ClipBehaviour {};

class SignalTrack : public TrackAsset {
 public:
  using Behaviour = SignalBehaviour;
  using Binding = SignalReceiver;
  using Marker = SignalMarker;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
