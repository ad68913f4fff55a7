/*
 * Supplies the track's mixer and registers the track kind with its clip fields.
 */
#include "level/AgentTargetControlTrack.h"

#include "level/AgentTargetControlMixerBehaviour.h"
#include "platform/sequencer/TrackKind.h"

namespace game {

// The input count goes unused because the mixer gets its inputs with each frame.
std::unique_ptr<zv::TrackMixer> AgentTargetControlTrack::CreateTrackMixer(int) const {
  return std::make_unique<AgentTargetControlMixerBehaviour>();
}

ZV_REGISTER_TRACK_KIND(AgentTargetControlTrack, "AgentTargetControl",
                       field("destination", &AgentTargetControlBehaviour::destination),
                       field("destinationSet", &AgentTargetControlBehaviour::destinationSet));

}  // namespace game
