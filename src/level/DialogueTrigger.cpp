/*
 * Completes an authored conversation when the object starts, taking the speaker from the player if
 * asked to, and switches the conversation's focus camera off. TriggerDialogue later hands the
 * whole record to the DialogueManager, or does nothing when none is found.
 */
#include "level/DialogueTrigger.h"

#include "core/GameManager.h"
#include "level/DialogueManager.h"
#include "level/HumanoidBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/reflect/Registration.h"

namespace game {

void DialogueTrigger::Start() {
  if (isPlayer && !dialogues.Human) {
    zv::Ref<GameManager> gm = GameManager::Instance();
    if (gm && gm->Player) dialogues.Human = gm->Player->GetComponent<HumanoidBehavior>();
  }
  // The camera's whole object goes off, so whoever opens the conversation has to switch it on
  // again.
  if (dialogues.Focus) dialogues.Focus->gameObject()->SetActive(false);
}

void DialogueTrigger::TriggerDialogue() {
  if (zv::Ref<DialogueManager> dm = DialogueManager::Instance()) dm->StartDialogue(dialogues);
}

ZV_REGISTER_COMPONENT(DialogueTrigger, "DialogueTrigger",
                      field("isPlayer", &DialogueTrigger::isPlayer),
                      field("dialogues", &DialogueTrigger::dialogues),
                      operation("TriggerDialogue", &DialogueTrigger::TriggerDialogue));

}  // namespace game
