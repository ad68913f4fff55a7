// DialogueManager with DialogueTrigger: opening a conversation on its focus camera, typing one
// character a frame (whole UTF-8 characters), continue presses during and after typing, the end of
// a conversation, the speaker's default state, the player as speaker, and refusals.

#include "level/DialogueManager.h"

#include <gtest/gtest.h>

#include "level/CameraRigFixture.h"
#include "level/ControllerInputManager.h"
#include "level/DialogueTrigger.h"
#include "level/HumanoidBehavior.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/Journal.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zvtest::Journal;

// Builds one object per text, in order, with the text under "sentences", so a test can still add
// Actions or TriggerEvents to a single entry by its index before handing the array to Start.
nlohmann::json Sentences(std::initializer_list<const char*> texts) {
  nlohmann::json a = nlohmann::json::array();
  for (const char* t : texts) a.push_back({{"sentences", t}});
  return a;
}

// Start builds and loads the level, so each test calls it first: the helpers below look their
// objects up by path and use the result without a null check.
class DialogueManagerTest : public ::testing::Test {
 protected:
  // The rig with the dialogue box, a student "Sam" and the conversation "Talk" with `dialogues`
  // (its focus camera "TalkCam", speaker Sam and end event pinging EndLog unless given).
  DialogueManager& Start(nlohmann::json dialogues, bool isPlayer = false) {
    // The test is for the key, not for a value: a Focus passed as null counts as given and stays
    // null, which is how the refusal test gets a conversation without a camera.
    if (!dialogues.contains("Focus")) dialogues["Focus"] = {{"ref", "TalkCam"}};
    // For a player conversation the speaker stays unset here, so that the fallback to the player
    // can be seen. A test that wants both passes Human itself.
    if (!dialogues.contains("Human") && !isPlayer) dialogues["Human"] = {{"ref", "Sam"}};
    // Written whatever the caller passed, so that each conversation ends in the same ping, the one
    // Ends() counts.
    dialogues["DialogueEndEvent"] = test::Ping("EndLog");
    // The Continue button reaches DisplayNextSentence through its onClick entry, so Continue()
    // tests the wiring as well as the manager. Sam has one trigger for his default action, Idle,
    // and one for Wave, so the tests can tell which of the two ran last.
    nlohmann::json level = test::RigLevel(nlohmann::json::parse(R"([
      { "name": "Dialogue", "components": [ { "type": "DialogueManager",
          "nameText": { "ref": "Dialogue/Box/Name" }, "dialogueText": { "ref": "Dialogue/Box/Sentence" },
          "DialogueBox": { "ref": "Dialogue/Box" }, "ContinueButton": { "ref": "Dialogue/Box/Continue" } } ],
        "children": [ { "name": "Box", "components": [ { "type": "CanvasGroup" },
            { "type": "Tween", "id": "IsOpen", "kind": "Fade", "from": [0,0,0,0], "to": [1,0,0,0], "duration": 0.3, "playOnEnable": false },
            { "type": "Tween", "id": "IsClose", "kind": "Fade", "from": [1,0,0,0], "to": [0,0,0,0], "duration": 0.3, "playOnEnable": false } ],
          "children": [ { "name": "Name", "components": [ { "type": "Text" } ] },
                        { "name": "Sentence", "components": [ { "type": "Text" } ] },
                        { "name": "Continue", "components": [ { "type": "Button", "onClick": [
                            { "ref": "Dialogue", "component": "DialogueManager", "call": "DisplayNextSentence" } ] } ] } ] } ] },
      { "name": "Sam", "components": [ { "type": "Animator" },
          { "type": "HumanoidBehavior", "CharacterName": "Sam", "DefaultAction": { "ref": "Sam/Idle" } } ],
        "children": [ { "name": "Idle", "components": [ { "type": "ActionTrigger", "ActionToPerform": "Idle",
                          "Behavior": { "ref": "Sam" } } ] },
                      { "name": "Wave", "components": [ { "type": "ActionTrigger", "ActionToPerform": "Wave",
                          "Behavior": { "ref": "Sam" } } ] } ] },
      { "name": "TalkCam", "position": [0, 1, 5], "components": [ { "type": "VirtualCamera", "fieldOfView": 50 } ] }
    ])"));
    // The player object comes from the rig. It needs a HumanoidBehavior of its own to have a name
    // to show when it is the speaker.
    for (auto& o : level) {
      if (o["name"] == "Player") {
        o["components"].push_back({{"type", "HumanoidBehavior"}, {"CharacterName", "Ms Vale"}});
      }
    }
    level.push_back(
        {{"name", "Talk"},
         {"components",
          {{{"type", "DialogueTrigger"}, {"isPlayer", isPlayer}, {"dialogues", dialogues}}}}});
    test::WriteBeep(tw);
    tw.Load(level);
    // These frames let the level start up before the test acts. The journal is cleared after them,
    // so a ping recorded during startup can't be counted as the end of a conversation.
    tw.Frames(2);
    Journal::Clear();
    return *tw.Get<DialogueManager>("Dialogue");
  }
  void Talk() { tw.Get<DialogueTrigger>("Talk")->TriggerDialogue(); }
  void Continue() { tw.Get<zv::Button>("Dialogue/Box/Continue")->Press(); }
  std::string Shown() { return tw.Get<zv::Text>("Dialogue/Box/Sentence")->text; }
  bool ContinueShown() { return tw.Find("Dialogue/Box/Continue")->activeSelf(); }
  size_t Ends() { return Journal::Matching("EndLog.Ping").size(); }
  zv::VirtualCamera& TalkCam() { return *tw.Get<zv::VirtualCamera>("TalkCam"); }

  zvtest::TestWorld tw;
};

// Apart from the typing, the checks up to the first character run before any frame does, so
// opening has to finish inside the trigger call.
TEST_F(DialogueManagerTest, OpensOnItsFocusCameraAndTypesOneCharacterAFrame) {
  DialogueManager& dm = Start({{"dialogue", Sentences({"Hello"})}});
  EXPECT_FALSE(tw.Find("TalkCam")->activeSelf());  // off until its conversation starts
  EXPECT_FALSE(ContinueShown());
  Talk();
  EXPECT_TRUE(dm.isDialoging);
  EXPECT_TRUE(ContinueShown());
  EXPECT_EQ(tw.Get<zv::Text>("Dialogue/Box/Name")->text, "Sam");
  EXPECT_TRUE(tw.Find("TalkCam")->activeSelf());
  EXPECT_EQ(TalkCam().priority, 20);
  // The camera is authored with a field of view of 50, so 22 shows that opening the conversation
  // wrote its own value.
  EXPECT_FLOAT_EQ(TalkCam().fieldOfView, 22.0f);
  EXPECT_TRUE(UIManager::Instance()->isFocus);
  EXPECT_FALSE(tw.Get<ControllerInputManager>("Player")->CanControl);
  EXPECT_EQ(Shown(), "H");  // the first character in the frame the sentence starts
  std::vector<std::string> frames;
  // With "H" already shown, four frames add e, l, l and o. The fifth has nothing left to add and
  // must leave the text as it is.
  for (int i = 0; i < 5; ++i) {
    tw.Frames(1);
    frames.push_back(Shown());
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"He", "Hel", "Hell", "Hello", "Hello"}));
  tw.Frames(1);
  EXPECT_EQ(tw.Get<zv::CameraBrain>("CameraRig/Main")->activeCamera(), &TalkCam());
}

TEST_F(DialogueManagerTest, ThreeSentencesNeedThreeContinuePressesAndTheEndReturnsEverything) {
  DialogueManager& dm = Start({{"dialogue", Sentences({"One", "Two", "Three"})},
                               {"BlendModeEnd", {{"style", "Linear"}, {"time", 0.5}}}});
  Talk();
  // Five frames are enough for the longest text here: "Three" shows its T on the press and needs
  // four more frames, which leaves one spare. Each press therefore comes after typing has ended.
  tw.Frames(5);
  Continue();
  tw.Frames(5);
  EXPECT_EQ(Shown(), "Two");
  Continue();
  tw.Frames(5);
  EXPECT_EQ(Shown(), "Three");
  EXPECT_EQ(Ends(), 0u);
  // The third press finds no sentence left and closes the conversation inside the call, so the
  // state below is checked without running a frame.
  Continue();
  EXPECT_EQ(Ends(), 1u);
  EXPECT_FALSE(dm.isDialoging);
  EXPECT_FALSE(ContinueShown());
  EXPECT_FALSE(tw.Find("TalkCam")->activeSelf());
  EXPECT_EQ(TalkCam().priority, 0);
  EXPECT_FLOAT_EQ(TalkCam().fieldOfView, 22.0f);  // written again as it closes
  EXPECT_FALSE(UIManager::Instance()->isFocus);
  EXPECT_TRUE(tw.Get<ControllerInputManager>("Player")->CanControl);
  EXPECT_EQ(Shown(), "Three");  // the text stays; the box closes with its tweens
  EXPECT_EQ(tw.Get<zv::CameraBrain>("CameraRig/Main")->defaultBlend.style,
            zv::CameraBlendStyle::Linear);  // the end blend stays the brain's default
  EXPECT_EQ(tw.Get<HumanoidBehavior>("Sam")->ActionPerforming, "Idle");  // back to its default
}

// A press during typing moves on to the next sentence; it does not complete the current one.
TEST_F(DialogueManagerTest, TwoPressesDuringTypingSkipToTheThirdSentence) {
  Start({{"dialogue", Sentences({"First sentence", "Second one", "Third"})}});
  Talk();
  tw.Frames(2);
  EXPECT_EQ(Shown(), "Fir");
  // No frame runs between the two presses, so the second sentence gets no further than the
  // character shown when it starts.
  Continue();
  EXPECT_EQ(Shown(), "S");  // the second starts typing at once
  Continue();
  EXPECT_EQ(Shown(), "T");  // all but the first character of the second skipped
  // "Third" needs four frames after its T. The other six would show up typing left over from a
  // skipped sentence, as its characters would get into the text.
  tw.Frames(10);
  EXPECT_EQ(Shown(), "Third");
  EXPECT_EQ(Ends(), 0u);
}

TEST_F(DialogueManagerTest, TheContinueKeyPressesTheContinueButtonWhileAConversationRuns) {
  Start({{"dialogue", Sentences({"One", "Two"})}});
  zv::Input::PressButton("Submit");  // nothing open: ignored
  // This frame uses up the early press, so it can't act on the conversation opened next.
  tw.Frames(1);
  Talk();
  tw.Frames(3);
  zv::Input::PressButton("Submit");
  // The key is read during the frame, which starts "Two" and shows only its first character. The
  // next press comes while that sentence is still typing and, with none after it, ends the
  // conversation.
  tw.Frames(1);
  EXPECT_EQ(Shown(), "T");
  zv::Input::PressButton("Submit");
  tw.Frames(1);
  EXPECT_EQ(Ends(), 1u);
}

// Starting an empty sentence must clear the "Hi" before it, and later frames must add nothing. The
// conversation stays open on the empty line until the next press.
TEST_F(DialogueManagerTest, AnEmptySentenceShowsAnEmptyLine) {
  Start({{"dialogue", Sentences({"Hi", ""})}});
  Talk();
  tw.Frames(3);
  Continue();
  EXPECT_EQ(Shown(), "");
  tw.Frames(3);
  EXPECT_EQ(Shown(), "");
}

// The five characters take 1, 2, 3, 4 and 1 bytes, 11 in all. Stepping by bytes would need more
// frames and show cut sequences on the way; by characters, the first shows at once and four frames
// bring the rest.
TEST_F(DialogueManagerTest, TypingStepsByWholeUtf8Characters) {
  Start({{"dialogue", Sentences({"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!"})}});  // a é € 😀 !
  Talk();
  std::vector<std::string> shown{Shown()};
  for (int i = 0; i < 4; ++i) {
    tw.Frames(1);
    shown.push_back(Shown());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "a\xC3\xA9", "a\xC3\xA9\xE2\x82\xAC",
                                             "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                                             "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!"}));
}

TEST_F(DialogueManagerTest, ASentencesActionAndEventsStartWithIt) {
  nlohmann::json sentences = Sentences({"Wave!", "Done"});
  // Only the first sentence has an action and only the second has an event, so each effect can be
  // tied to the sentence that started it.
  sentences[0]["Actions"] = {{"ref", "Sam/Wave"}};
  sentences[1]["TriggerEvents"] = test::Ping("StartLog");
  Start({{"dialogue", sentences}, {"AtEndDefaultState", false}});
  Talk();
  EXPECT_EQ(tw.Get<HumanoidBehavior>("Sam")->ActionPerforming, "Wave");
  EXPECT_EQ(Journal::Matching("StartLog.Ping").size(), 0u);
  // No frame has run since the conversation opened, so the second sentence's event fires in the
  // press itself, not once its text is typed.
  Continue();
  EXPECT_EQ(Journal::Matching("StartLog.Ping").size(), 1u);
  Continue();
  EXPECT_EQ(Ends(), 1u);
  // Without AtEndDefaultState the speaker keeps what the last sentence started.
  EXPECT_EQ(tw.Get<HumanoidBehavior>("Sam")->ActionPerforming, "Wave");
}

// The end event fires inside the trigger call, with no press and no frame, so a listener must be
// ready for the end before TriggerDialogue returns.
TEST_F(DialogueManagerTest, AConversationWithoutSentencesOpensAndClosesAtOnce) {
  DialogueManager& dm = Start({{"dialogue", nlohmann::json::array()}});
  Talk();
  EXPECT_FALSE(dm.isDialoging);
  EXPECT_EQ(Ends(), 1u);
  EXPECT_FALSE(tw.Find("TalkCam")->activeSelf());
}

TEST_F(DialogueManagerTest, WithoutAFocusCameraTheConversationIsRefused) {
  DialogueManager& dm = Start({{"dialogue", Sentences({"Hi"})}, {"Focus", nullptr}});
  // The capture has to exist before the trigger runs, since the error is logged during that call.
  zv::LogCapture capture;
  Talk();
  EXPECT_EQ(capture.Count(zv::LogLevel::Error, "There is No Focus For Dialogue"), 1);
  EXPECT_FALSE(dm.isDialoging);
  // A refusal must leave nothing half open: the button, the focus flag, the player's control and
  // the text are all as they were before the trigger.
  EXPECT_FALSE(ContinueShown());
  EXPECT_FALSE(UIManager::Instance()->isFocus);
  EXPECT_TRUE(tw.Get<ControllerInputManager>("Player")->CanControl);
  EXPECT_EQ(Shown(), "");
}

// Start leaves Human out when isPlayer is true, so the name shown can only come from the
// HumanoidBehavior added to the player.
TEST_F(DialogueManagerTest, IsPlayerMakesThePlayerTheSpeakerOnlyWhenNoneIsSet) {
  Start({{"dialogue", Sentences({"Class, sit down"})}}, true);
  Talk();
  EXPECT_EQ(tw.Get<zv::Text>("Dialogue/Box/Name")->text, "Ms Vale");
}

TEST_F(DialogueManagerTest, IsPlayerChangesNothingWhenTheSpeakerIsSet) {
  // Human is given here because Start adds no speaker to a player conversation.
  Start({{"dialogue", Sentences({"Me first"})}, {"Human", {{"ref", "Sam"}}}}, true);
  Talk();
  EXPECT_EQ(tw.Get<zv::Text>("Dialogue/Box/Name")->text, "Sam");
}

}  // namespace
}  // namespace game
