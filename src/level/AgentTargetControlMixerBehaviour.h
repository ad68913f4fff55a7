#pragma once
// The walking-target track's mixer: every evaluated frame, each clip above half weight that has
// not yet sent its character this play sends it to its destination, as soon as the character's
// agent stands on the navigation mesh (until then it tries again every frame). Nothing is
// blended; it remembers nothing itself.

#include "platform/sequencer/TrackMixer.h"

namespace game {

class AgentTargetControlMixerBehaviour : public zv::TrackMixer {
 public:
  void ProcessFrame(const zv::MixerFrame& frame, zv::Object* binding) override;
};

}  // namespace game
