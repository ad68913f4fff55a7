#pragma once
// The level's conversations, one manager per controller scene. Starting a conversation opens the
// dialogue box on the conversation's own focus camera (priority 20) in focus mode and types its
// sentences one character per frame; each press of the continue button shows the next sentence
// (abandoning one still being typed); after the last the box closes, the camera and control return
// and the conversation's end event fires.

#include <deque>
#include <string>

#include "level/Dialogues.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class Text;
class VirtualCamera;
}  // namespace zv

namespace game {

class HumanoidBehavior;
class UIManager;

class DialogueManager : public zv::Behaviour {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<DialogueManager> Instance();

  bool InitFromGameManager = true;
  zv::Ref<zv::Text> nameText;           // the speaker line
  zv::Ref<zv::Text> dialogueText;       // the sentence line
  zv::Ref<zv::GameObject> DialogueBox;  // holds the "IsOpen" and "IsClose" tweens
  zv::Ref<zv::GameObject> ContinueButton;
  std::deque<Dialogue> AllDialogues;  // sentences still to show
  bool isDialoging = false;
  zv::Ref<zv::VirtualCamera> Focus;  // the current conversation's camera
  zv::Ref<UIManager> UI;             // set by Init
  float filedOfView = 0.0f;
  bool defaultState = false;
  zv::Ref<HumanoidBehavior> m_Character;
  Dialogues currentDialogue;  // a copy of the conversation being played
  zv::CameraBlendDefinition BlendModeStart;
  zv::CameraBlendDefinition BlendModeEnd;

  // Empties the queue, closes the box and hides the continue button.
  void Init();
  // Opens the conversation and shows its first sentence; refused without a focus camera.
  void StartDialogue(const Dialogues& d);
  // The next sentence, or the end of the conversation (the continue button's press).
  void DisplayNextSentence();
  // Types one sentence into the box, one character a frame.
  zv::Routine TypeSentence(std::string text);
  // Closes the conversation and fires its end event.
  void EndDialogue();
  // Opens (true) or closes the presentation: camera, focus mode, box.
  void Dialoging(bool on);

 protected:
  void Awake() override;
  void Start() override;
  // The keyboard's continue key (the touch layer's "Submit" button) presses the continue button.
  void Update() override;

 private:
  static zv::Ref<DialogueManager> instance_;
};

}  // namespace game
