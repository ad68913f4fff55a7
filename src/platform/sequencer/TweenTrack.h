#pragma once
// Tween track: moves its bound transform from one scene object's pose to another's. Each clip
// goes from `startLocation` to `endLocation` (references resolved in the director's scene) along
// `curve` ([time, value] pairs over the clip's normalised time, linear between them; straight
// when empty), moving the position when `tweenPosition` and the rotation when `tweenRotation`.
// The clips' poses blend by weight, with the rest of the weight on the pose the transform had when
// the graph started.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct TweenBehaviour : ClipBehaviour {
  Ref<Transform> startLocation;
  Ref<Transform> endLocation;
  bool tweenPosition = true;
  bool tweenRotation = true;
  std::vector<glm::vec2> curve;
  // The curve's value at normalised time `u` (u itself without a curve).
  [[nodiscard]] float Curve(float u) const;
};

class TweenTrack : public TrackAsset {
 public:
  using Behaviour = TweenBehaviour;
  using Binding = Transform;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
