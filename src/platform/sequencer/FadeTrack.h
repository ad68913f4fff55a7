#pragma once
// Fade track: blends its bound Image's colour (a full-screen cover, usually) towards the clips'
// colours by their weights; the rest of the weight stays on the image's own colour from the
// graph's start, which it gets back when the director stops.

#include <memory>

#include <glm/glm.hpp>

#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"
#include "platform/ui/Image.h"

namespace zv {

struct FadeBehaviour : ClipBehaviour {
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
};

class FadeTrack : public TrackAsset {
 public:
  using Behaviour = FadeBehaviour;
  using Binding = Image;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
