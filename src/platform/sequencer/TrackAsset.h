#pragma once
// TrackAsset: a track of a timeline as a playing director holds it. Each track kind derives one;
// it reads the track's own fields (if the kind has any) and creates the track's one mixer, with an
// input per clip, when the director builds its graph.

#include <memory>

#include "platform/sequencer/TrackMixer.h"

namespace zv {

class TrackAsset {
 public:
  virtual ~TrackAsset() = default;
  // The mixer that blends this track's `inputCount` clips into its binding.
  [[nodiscard]] virtual std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const = 0;
};

}  // namespace zv
