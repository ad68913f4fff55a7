#pragma once
// The walking-target track: a cut-scene track bound to a student's or parent's AIController whose
// clips send the character walking to a scene object (AgentTargetControlMixerBehaviour does the
// work). It holds no values of its own.

#include <memory>

#include "level/AIController.h"
#include "level/AgentTargetControlBehaviour.h"
#include "level/AgentTargetControlClip.h"
#include "platform/sequencer/TrackAsset.h"

namespace game {

class AgentTargetControlTrack : public zv::TrackAsset {
 public:
  using Behaviour = AgentTargetControlBehaviour;
  using Clip = AgentTargetControlClip;
  using Binding = AIController;
  // One mixer for all the track's clips.
  [[nodiscard]] std::unique_ptr<zv::TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace game
