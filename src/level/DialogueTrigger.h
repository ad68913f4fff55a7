#pragma once
// Holds one authored conversation and starts it on the level's DialogueManager. Its focus camera
// stays off until the conversation starts.

#include "level/Dialogues.h"
#include "platform/engine/Behaviour.h"

namespace game {

class DialogueTrigger : public zv::Behaviour {
 public:
  bool isPlayer = false;  // without a speaker set, the player's character speaks
  Dialogues dialogues;

  // Starts the conversation.
  void TriggerDialogue();

 protected:
  void Start() override;
};

}  // namespace game
