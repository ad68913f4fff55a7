/*
 * Connects the glow track to the sequencer by supplying its mixer and registering the track kind
 * with the clip fields that content can set.
 */
#include "level/StandardMaterialEmissionTrack.h"

#include "level/StandardMaterialEmissionMixerBehaviour.h"
#include "platform/sequencer/TrackKind.h"

namespace game {

// The input count is ignored because the mixer walks whatever inputs each frame brings.
std::unique_ptr<zv::TrackMixer> StandardMaterialEmissionTrack::CreateTrackMixer(int) const {
  return std::make_unique<StandardMaterialEmissionMixerBehaviour>();
}

ZV_REGISTER_TRACK_KIND(StandardMaterialEmissionTrack, "StandardMaterialEmission",
                       field("materialIndex", &StandardMaterialEmissionBehaviour::materialIndex),
                       field("color", &StandardMaterialEmissionBehaviour::color),
                       field("materialIndicesMatch",
                             &StandardMaterialEmissionBehaviour::materialIndicesMatch));

}  // namespace game
