#pragma once
// Light track: blends its bound Light's colour and intensity towards the clips' by their weights;
// the weight the clips leave stays on the light's own values from the graph's start, which the
// light gets back when the director stops.

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Light.h"
#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct LightTrackBehaviour : ClipBehaviour {
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
};

class LightTrack : public TrackAsset {
 public:
  using Behaviour = LightTrackBehaviour;
  using Binding = Light;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
