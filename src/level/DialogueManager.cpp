/*
 * Runs one conversation at a time from a queue of sentences. StartDialogue copies the record,
 * switches the view and box to dialogue mode and shows the first sentence; each further
 * DisplayNextSentence, from the button or "Submit", shows the next, and the call that finds the
 * queue empty ends the conversation. Dialoging is the shared switch for both ends and works on the
 * Focus and filedOfView members, so these must be set before it is called.
 */
#include "level/DialogueManager.h"

#include "core/GameManager.h"
#include "core/InstanceLookup.h"
#include "level/ActionTrigger.h"
#include "level/CameraManager.h"
#include "level/HumanoidBehavior.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Utf8.h"

namespace game {
zv::Ref<DialogueManager> DialogueManager::instance_;

zv::Ref<DialogueManager> DialogueManager::Instance() {
  return StoredOrFound(instance_);
}

void DialogueManager::Awake() {
  StoreIfNone(instance_, this);
  // Init runs either in the game manager's initialise pass or from Start, depending on this flag.
  if (InitFromGameManager) {
    GameManager::JoinInitialisePass(MulticastCallback::Make<&DialogueManager::Init>(this),
                                    "DialogueManager");
  }
}

void DialogueManager::Start() {
  if (!InitFromGameManager) Init();
}

void DialogueManager::Update() {
  // "Submit" counts only while the continue button is visible, so the key cannot advance when the
  // button could not.
  if (!isDialoging || !ContinueButton || !ContinueButton->activeInHierarchy()) return;
  if (!zv::Input::GetButtonDown("Submit")) return;
  if (auto* button = ContinueButton->GetComponent<zv::Button>()) {
    // Pressing the real button runs whatever it is wired to; the direct call below serves objects
    // without a Button.
    button->Press();
  } else {
    DisplayNextSentence();
  }
}

void DialogueManager::Init() {
  AllDialogues.clear();
  UI = UIManager::Instance();
  if (DialogueBox) zv::Tween::Restart(DialogueBox.Get(), "IsClose");
  if (ContinueButton) ContinueButton->SetActive(false);
}

void DialogueManager::StartDialogue(const Dialogues& d) {
  // Checked before anything is changed, so a rejected record leaves the current state as it was.
  if (!d.Focus) {
    zv::log::Error("There is No Focus For Dialogue");
    return;
  }
  if (ContinueButton) ContinueButton->SetActive(true);
  currentDialogue = d;  // a copy: the sentences' events may start another conversation
  BlendModeStart = currentDialogue.BlendModeStart;
  BlendModeEnd = currentDialogue.BlendModeEnd;
  m_Character = currentDialogue.Human;
  Focus = currentDialogue.Focus;
  filedOfView = currentDialogue.FiledOfview;
  defaultState = currentDialogue.AtEndDefaultState;
  Dialoging(true);
  if (nameText) nameText->text = m_Character ? m_Character->CharacterName : std::string();
  AllDialogues.assign(currentDialogue.dialogue.begin(), currentDialogue.dialogue.end());
  CameraManager::ChangeBlend(BlendModeStart);
  DisplayNextSentence();
}

// With three sentences, StartDialogue shows the first, two more calls show the others and the next
// one ends the conversation.
void DialogueManager::DisplayNextSentence() {
  if (AllDialogues.empty()) {
    // Done before EndDialogue, whose end event may start another conversation and replace
    // m_Character.
    if (defaultState && m_Character) m_Character->SetDefaultState();
    EndDialogue();
    return;
  }
  if (ContinueButton) ContinueButton->SetActive(true);
  // Stops a sentence still being typed, so two routines never append to the same text.
  StopAllRoutines();
  // Taken out of the queue before its action and event run, because a conversation started by them
  // refills AllDialogues.
  const Dialogue sentence = std::move(AllDialogues.front());
  AllDialogues.pop_front();
  StartRoutine(TypeSentence(sentence.sentences));
  if (sentence.Actions) sentence.Actions->SetAction();
  sentence.TriggerEvents.Invoke();
}

// Takes the text by value because the routine outlives the caller's local sentence. One character
// appears per frame, so typing speed follows the frame rate.
zv::Routine DialogueManager::TypeSentence(std::string text) {
  if (!dialogueText) co_return;
  dialogueText->text.clear();
  dialogueText->text.reserve(text.size());  // typing appends without allocating
  for (size_t pos = 0; pos < text.size();) {
    // Advances by whole UTF-8 characters: a two-byte letter is appended in one go, never as half a
    // character.
    const size_t n = zv::Utf8CharLength(text, pos);
    if (!dialogueText) co_return;
    dialogueText->text.append(text, pos, n);
    pos += n;
    co_await zv::NextFrame();
  }
}

void DialogueManager::EndDialogue() {
  // The closing blend is set before the focus camera is switched off, so it is in place for the
  // move back.
  CameraManager::ChangeBlend(BlendModeEnd);
  Dialoging(false);
  if (ContinueButton) ContinueButton->SetActive(false);
  const zv::SceneEvent end = currentDialogue.DialogueEndEvent;  // its calls may start another
  // Comes last, so a conversation started by this event is not shut down by the closing steps
  // above.
  end.Invoke();
}

void DialogueManager::Dialoging(bool on) {
  isDialoging = on;
  if (Focus) {
    Focus->fieldOfView = filedOfView;
    Focus->gameObject()->SetActive(on);
    Focus->priority = on ? 20 : 0;
  }
  if (UI) UI->Focus(on);
  if (DialogueBox) {
    // Brings tweens already running in the box to their end first, so an unfinished opening does
    // not play against the closing, or the reverse.
    for (zv::Tween* t : DialogueBox->GetComponentsInChildren<zv::Tween>(true)) t->Complete();
    zv::Tween::Restart(DialogueBox.Get(), on ? "IsOpen" : "IsClose");
  }
}

ZV_REGISTER_COMPONENT(DialogueManager, "DialogueManager",
                      field("InitFromGameManager", &DialogueManager::InitFromGameManager),
                      field("nameText", &DialogueManager::nameText),
                      field("dialogueText", &DialogueManager::dialogueText),
                      field("DialogueBox", &DialogueManager::DialogueBox),
                      field("ContinueButton", &DialogueManager::ContinueButton),
                      field("isDialoging", &DialogueManager::isDialoging),
                      field("Focus", &DialogueManager::Focus), field("UI", &DialogueManager::UI),
                      field("filedOfView", &DialogueManager::filedOfView),
                      field("defaultState", &DialogueManager::defaultState),
                      field("m_Character", &DialogueManager::m_Character),
                      field("BlendModeStart", &DialogueManager::BlendModeStart),
                      field("BlendModeEnd", &DialogueManager::BlendModeEnd),
                      operation("Init", &DialogueManager::Init),
                      operation("DisplayNextSentence", &DialogueManager::DisplayNextSentence),
                      operation("EndDialogue", &DialogueManager::EndDialogue),
                      operation("Dialoging", &DialogueManager::Dialoging));

}  // namespace game
