#pragma once
// Text track: while a clip runs, its bound Text shows the text of the clip with the largest
// weight, and its colour and font size blend towards the clips' by their weights (the rest of the
// weight on the label's own values). Outside clips, and when the director stops, the label has its
// own text, colour and size from the graph's start.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/sequencer/ClipBehaviour.h"
#include "platform/sequencer/TrackAsset.h"
#include "platform/ui/Text.h"

namespace zv {

struct TextBehaviour : ClipBehaviour {
  std::string text;
  glm::vec4 color{1.0f};
  int fontSize = 14;
};

class TextTrack : public TrackAsset {
 public:
  using Behaviour = TextBehaviour;
  using Binding = Text;
  [[nodiscard]] std::unique_ptr<TrackMixer> CreateTrackMixer(int inputCount) const override;
};

}  // namespace zv
