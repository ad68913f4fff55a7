#pragma once
// One walking-target clip's values while a cut-scene runs: where the character is sent, and
// whether this play has sent it there already.

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/sequencer/ClipBehaviour.h"

namespace game {

struct AgentTargetControlBehaviour : zv::ClipBehaviour {
  zv::Ref<zv::Transform> destination;  // resolved in the cut-scene's scene
  bool destinationSet = false;         // the character was sent there in this play

  // Each play sends the character once.
  void OnGraphStart() override { destinationSet = false; }
};

}  // namespace game
