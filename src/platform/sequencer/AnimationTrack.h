#pragma once
// Animation track: drives an Animator. The clip with the largest weight names the state to play;
// when it changes, the animator cross-fades to it over what is left of the clip's fade-in (its
// cross-fade with the previous clip, or its ease-in). A clip's optional `path` of
// [time, x, y, z, yawDegrees] keys (time in seconds from the clip's start) moves the animator's
// object in world space, linear between keys and held before the first and after the last; where
// clips with paths overlap, their positions blend by weight and the heavier one's heading wins.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/Animator.h"
#include "platform/reflect/Codec.h"
#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct PathKey {
  float time = 0;
  glm::vec3 position{0.0f};
  float yaw = 0;  // degrees about up
};

template <>
struct Codec<PathKey> {
  static bool Read(PathKey& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(const PathKey& v);
  static std::string Expected() { return "a path key [time, x, y, z, yawDegrees]"; }
};

struct AnimationBehaviour : ClipBehaviour {
  std::string state;
  std::vector<PathKey> path;
  // Position and heading at `localTime` seconds into the clip; false without a path.
  bool Sample(double localTime, glm::vec3& position, float& yaw) const;
};

class AnimationTrack : public TrackAsset {
 public:
  using Behaviour = AnimationBehaviour;
  using Binding = Animator;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
