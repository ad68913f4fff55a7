#pragma once
// Audio track: each clip plays its `clip` at `volume` when the playhead enters it (from the
// clip's local time, when a jump lands inside it) and stops it when the playhead leaves it, on the
// bound AudioSource. An unbound audio track plays on a source of its own, made when the graph
// starts and destroyed when it stops. Clips start once per pass; the director stopping stops them.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct AudioBehaviour : ClipBehaviour {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // [Limits: 0 <= value <= 1]
};

class AudioTrack : public TrackAsset {
 public:
  using Behaviour = AudioBehaviour;
  using Binding = AudioSource;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
