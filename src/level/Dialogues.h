#pragma once
// One conversation: who speaks, its sentences in order, its own focus camera with the lens and
// blends it opens and closes with, and the event fired when it ends (from which level scripts
// chain their next step).

#include <vector>

#include "level/Dialogue.h"
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/events/SceneEvent.h"

namespace zv {
class VirtualCamera;
}

namespace game {

class HumanoidBehavior;

struct Dialogues {
  zv::Ref<HumanoidBehavior> Human;  // the speaker: its name is shown; returned to its default state
  bool AtEndDefaultState = true;    // the speaker goes back to its default state at the end
  std::vector<Dialogue> dialogue;   // the sentences, in order
  zv::SceneEvent DialogueEndEvent;  // invoked when the conversation ends
  zv::Ref<zv::VirtualCamera> Focus;          // the conversation's camera (required)
  float FiledOfview = 22.0f;                 // the focus camera's lens while the conversation runs
  zv::CameraBlendDefinition BlendModeStart;  // blend to the focus camera
  zv::CameraBlendDefinition BlendModeEnd;    // blend back from it
};

}  // namespace game
