#pragma once
// Camera-shot track: drives a CameraBrain. While a clip runs its virtual camera is shown through
// an override of the brain, by the clip's weight: easing in, it shows over what the brain would
// show by priority; where two clips overlap, the later shows over the earlier by the later's
// weight. Outside clips, and when the director stops, the override is released and the brain
// goes back to its choice by priority with its default blend.

#include <memory>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Ref.h"
#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct CameraShotBehaviour : ClipBehaviour {
  Ref<VirtualCamera> camera;
};

class CameraShotTrack : public TrackAsset {
 public:
  using Behaviour = CameraShotBehaviour;
  using Binding = CameraBrain;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
