#pragma once
// A walking-target clip: its template (the destination the author named, a scene object) copied
// into a new behaviour for every play. It offers no looping, extrapolation, clip-in, speed or
// blending.

#include "level/AgentTargetControlBehaviour.h"
#include "platform/sequencer/ClipAsset.h"

namespace game {

class AgentTargetControlClip : public zv::BasicClip<AgentTargetControlBehaviour> {};

}  // namespace game
