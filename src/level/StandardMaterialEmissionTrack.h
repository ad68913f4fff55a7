#pragma once
// The glow track: a cut-scene track bound to a mesh renderer whose clips make one of its materials
// glow (StandardMaterialEmissionMixerBehaviour does the work). It holds no values of its own.

#include <memory>

#include "level/StandardMaterialEmissionBehaviour.h"
#include "level/StandardMaterialEmissionClip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sequencer/TrackAsset.h"

namespace game {

class StandardMaterialEmissionTrack : public zv::TrackAsset {
 public:
  using Behaviour = StandardMaterialEmissionBehaviour;
  using Clip = StandardMaterialEmissionClip;
  using Binding = zv::MeshRenderer;
  // One mixer for all the track's clips.
  [[nodiscard]] std::unique_ptr<zv::TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace game
