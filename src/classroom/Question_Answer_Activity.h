#pragma once
// Questions to the class: for each question the teacher asks it in a conversation, the question
// is shown on the panel, an arrow points at the student who is to answer, and the player touches
// that student. The answer appears beside the student, the class applauds while the camera shows
// the one who answered, and the next question follows; after the last one the screen fades and the
// award cut-scene plays. The answering students' touch targets carry the tags "first" to "fifth",
// one per question in order, so at most five questions are asked.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
class AudioSource;
class ReadContext;
class Text;
}  // namespace zv

namespace game {

class CameraFocus;
class DialogueTrigger;
class TimelineController;

class Question_Answer_Activity : public zv::Behaviour {
 public:
  std::vector<std::string> questions;
  std::vector<std::string> answers;                 // one per question
  std::vector<zv::Ref<DialogueTrigger>> dialogues;  // the teacher asking each question
  zv::Ref<zv::Text> Question;
  std::vector<zv::Ref<zv::Text>> child_Answer;  // the label beside each answering student
  int question_no = 0;
  zv::Ref<zv::GameObject> q_cam;  // frames the question while it is read
  zv::Ref<zv::GameObject> A_cam;  // frames the answering students while a touch is awaited
  std::vector<zv::Ref<zv::GameObject>> child_Arrows;
  bool check = false;  // a touch is awaited
  // Answers accepted so far, one flag each, in question order.
  bool first = false;
  bool second = false;
  bool third = false;
  bool forth = false;
  bool fifth = false;
  zv::Ref<zv::Animator> teacher;  // bool parameter "talk"
  zv::Ref<TimelineController> award_timeline;
  std::vector<zv::Ref<CameraFocus>> focus;  // the shot on each answering student
  zv::Ref<zv::AudioSource> clap;
  std::vector<zv::Ref<zv::Animator>> Answer_students;  // bool parameter "clap"
  std::vector<zv::Ref<zv::Animator>> other_students;   // bool parameter "clap"
  zv::Ref<zv::Text> lastext;                           // the instruction line
  zv::Ref<zv::Text> CurrentText;
  int CurrentQuestion = 0;  // answers accepted so far
  zv::Ref<zv::GameObject> TotalPanel;
  // Seconds the player has to touch the arrowed student once answering opens; when they run out
  // the level fails. 0 leaves the class all the time it needs.
  float answerSeconds = 0;
  zv::Ref<zv::Text> answerClock;             // the time left, as minutes and seconds
  zv::Ref<zv::GameObject> answerClockPanel;  // shown while the time runs

  // What the instruction line says while a touch is awaited.
  static constexpr const char* kTouchInstruction =
      "Select student by touch which is pointing by Arrow";

  void Startquestion();
  // The teacher has asked: shows the question and opens answering a little later.
  void question();
  void StartAnwser();
  void Answer();
  void next();
  void setidle();
  void EndQuestioning();

  // Warns about lists that do not hold one entry per question, and questions beyond five.
  void CheckContent(zv::ReadContext& ctx, const std::string& path) const;

 protected:
  void Update() override;

 private:
  // The entry of `list` for the current question, or nullptr (with an error) when the list is short.
  template <typename T>
  T* Current(const std::vector<zv::Ref<T>>& list, const char* name) const;
  void TouchTest();
  // Whether a touched object with this tag answers now; sets the progress flags when it does.
  bool Accept(const std::string& tag);
  [[nodiscard]] int QuestionCount() const { return static_cast<int>(questions.size()); }
  void StartClock();
  void RunClock();
  void StopClock();
  void TimeIsUp();

  bool reportedNoCamera_ = false;
  float answerLeft_ = 0;  // of the current question's answer time
};

}  // namespace game
