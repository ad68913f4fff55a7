#pragma once
// One sentence of a conversation, authored inside a Dialogues record: its text, and the character
// action and scene event it starts when it comes up.

#include <string>

#include "platform/engine/Ref.h"
#include "platform/events/SceneEvent.h"

namespace game {

class ActionTrigger;

struct Dialogue {
  std::string sentences;           // the text of this one sentence (UTF-8)
  zv::Ref<ActionTrigger> Actions;  // started when the sentence starts; optional
  zv::SceneEvent TriggerEvents;    // invoked when the sentence starts; optional
};

}  // namespace game
