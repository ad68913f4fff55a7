/*
 * Runs the question rounds as a chain of timed steps. Startquestion opens a round and starts the
 * dialogue; no method here calls question, so the chain rests until that operation is run from
 * outside. Delayed Invoke calls then lead to StartAnwser, which sets check and so lets Update test
 * for touches and run the clock. A touch passed by Accept goes to Answer, which either moves on
 * through next or schedules EndQuestioning; running out of time fails the activity instead.
 * question_no is the shared index into the parallel per-question lists.
 */
#include "classroom/Question_Answer_Activity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "classroom/Player_refrence.h"
#include "core/UnsetRefs.h"
#include "level/ActivityManager.h"
#include "level/CameraFocus.h"
#include "level/DialogueTrigger.h"
#include "level/Fading.h"
#include "level/TimelineController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/LayerMask.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Counted from Startquestion, which itself comes kNextDelay after an answer, so between questions
// the applause lasts about 3 + 1 = 4 seconds.
constexpr double kIdleDelay = 1.0;    // applause stops this long after the next question starts
constexpr double kReadSeconds = 4.0;  // the question is read before answering opens
constexpr double kNextDelay = 3.0;    // from an answer to the next question
constexpr double kEndDelay = 2.0;     // from the last answer to the end of the activity

// The tags of the answering students' touch targets, in question order.
constexpr std::array<const char*, 5> kTags = {"first", "second", "third", "forth", "fifth"};

// The student at index `except` is skipped and keeps the present value; -1 matches no index, so
// the whole list is set.
void SetClap(const std::vector<zv::Ref<zv::Animator>>& students, bool value, int except) {
  for (size_t i = 0; i < students.size(); ++i) {
    if (static_cast<int>(i) != except && students[i]) students[i]->SetBool("clap", value);
  }
}

// The answer time left as minutes and seconds, "00:20"; whole seconds, rounded, never below zero.
std::string ClockText(float seconds) {
  // Rounding comes first, then the clamp: 75.4 gives 75 and reads 01:15, while an overshoot of
  // -0.6 rounds to -1 and is raised to 0.
  const long whole = std::max(0L, std::lround(seconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
  return buf;
}

// Ray casts see every layer but "Ignore Raycast", as touches on the classroom should.
zv::LayerMask TouchLayers(zv::World& world) {
  zv::LayerMask mask = zv::Physics::kAllLayers;
  if (std::optional<int> ignore = world.project().LayerIndex("Ignore Raycast")) {
    // Clears the one bit of that layer: index 2 would remove bit value 4. If the project has no
    // layer of that name, the mask stays at all layers.
    mask.bits &= ~(1u << static_cast<unsigned>(*ignore));
  }
  return mask;
}

}  // namespace

// Callers must test the result before using it. An index outside the list is logged and gives
// nullptr, so one short list costs its own effect and the round still goes on.
template <typename T>
T* Question_Answer_Activity::Current(const std::vector<zv::Ref<T>>& list, const char* name) const {
  if (question_no >= 0 && static_cast<size_t>(question_no) < list.size()) {
    return list[static_cast<size_t>(question_no)].Get();
  }
  // `this->` is needed because the parameter `name` hides the member function. The question is
  // reported counting from one.
  zv::log::Error("Question_Answer_Activity on " + this->name() + ": no " + name + " for question " +
                 std::to_string(question_no + 1));
  return nullptr;
}

// By now next has already advanced question_no, so the round to clean up is question_no - 1: at
// question_no 2, label 1 is emptied and shot 1 is ended. The first question has nothing before it
// to clear.
void Question_Answer_Activity::Startquestion() {
  Show(q_cam, false);
  Show(A_cam, false);
  if (DialogueTrigger* talk = Current(dialogues, "conversation")) talk->TriggerDialogue();
  if (teacher) teacher->SetBool("talk", true);
  if (question_no > 0) {
    const auto previous = static_cast<size_t>(question_no - 1);
    if (previous < child_Answer.size()) Write(child_Answer[previous], "");
    if (previous < focus.size() && focus[previous]) focus[previous]->FocusEnd();
  }
  Invoke("setidle", kIdleDelay);
}

void Question_Answer_Activity::setidle() {
  SetClap(Answer_students, false, -1);
  SetClap(other_students, false, -1);
}

void Question_Answer_Activity::question() {
  if (teacher) teacher->SetBool("talk", false);
  Show(q_cam, true);
  // Here an index out of range leaves the old text in place without an error, unlike Current.
  if (question_no >= 0 && question_no < QuestionCount()) {
    Write(Question, questions[static_cast<size_t>(question_no)]);
  }
  Show(TotalPanel, true);
  Invoke("StartAnwser", kReadSeconds);
}

void Question_Answer_Activity::StartAnwser() {
  Show(q_cam, false);
  Show(A_cam, true);
  if (zv::GameObject* arrow = Current(child_Arrows, "arrow")) arrow->SetActive(true);
  // Opens the wait: from the next Update on, touches are tested and the clock runs.
  check = true;
  // Lets a missing camera be reported once again for this new wait.
  reportedNoCamera_ = false;
  Write(lastext, kTouchInstruction);
  StartClock();
}

void Question_Answer_Activity::Update() {
  if (!check) return;
  // An accepted touch clears check inside this call, which is why check is read again below;
  // without that, the frame of the answer could also use up the time and fail the activity.
  TouchTest();
  // A touch in the last frame of the answer time still counts.
  if (check) RunClock();
}

void Question_Answer_Activity::StartClock() {
  // Zero or less means no time limit; RunClock makes the same test, so the two must stay in step.
  if (answerSeconds <= 0) return;
  answerLeft_ = answerSeconds;
  // The full time is written before the panel appears, so the panel does not open on the previous
  // question's last reading.
  Write(answerClock, ClockText(answerLeft_));
  Show(answerClockPanel, true);
}

void Question_Answer_Activity::RunClock() {
  if (answerSeconds <= 0) return;
  answerLeft_ -= zv::Time::deltaTime();
  Write(answerClock, ClockText(answerLeft_));
  // The test uses the unrounded time: with 0.4 seconds left the clock already reads 00:00, but a
  // touch is still accepted.
  if (answerLeft_ <= 0) TimeIsUp();
}

// Hides the display only. The countdown itself ends because TouchTest clears check, and
// answerLeft_ keeps its value until StartClock sets it again.
void Question_Answer_Activity::StopClock() {
  Show(answerClockPanel, false);
}

void Question_Answer_Activity::TimeIsUp() {
  // Cleared before the failure is reported, so that Update cannot bring the class here a second
  // time for the same question.
  check = false;
  // The level is lost: no later touch answers and the questions go no further.
  SetEnabled(false);
  zv::log::Info("Question_Answer_Activity on " + name() + ": question " +
                std::to_string(question_no + 1) + " was not answered in time");
  if (zv::Ref<ActivityManager> activities = ActivityManager::Instance()) {
    activities->CurrentActivityfail();
  } else {
    zv::log::Error("Question_Answer_Activity on " + name() +
                   ": the answer time ran out with no ActivityManager to tell");
  }
}

// Each early return leaves check set, so the test is repeated next frame. That includes a missing
// camera, in which case a limited answer time goes on running and can still expire.
void Question_Answer_Activity::TouchTest() {
  zv::Ref<Player_refrence> grading = Player_refrence::Instance();
  zv::Camera* cam = grading ? grading->camera() : nullptr;
  if (!cam) {
    // Said once per wait for a touch, not every frame.
    if (!reportedNoCamera_) {
      zv::log::Error("Question_Answer_Activity on " + name() +
                     ": no grading controller camera to turn touches into rays");
    }
    reportedNoCamera_ = true;
    return;
  }
  zv::RaycastHit hit;
  const zv::Ray ray = cam->ScreenPointToRay(zv::Input::pointerPosition());
  if (!zv::Physics::Raycast(ray, hit, zv::Physics::kInfinity, TouchLayers(world()))) return;
  // The collider is tested before it is used, and Accept comes last because it records the answer
  // as it says yes; Answer must follow every success.
  if (!hit.collider || !Accept(hit.collider->gameObject()->tag)) return;
  Answer();
  // Answer only schedules the following steps, so no new wait can have opened yet that this would
  // cancel.
  check = false;
}

bool Question_Answer_Activity::Accept(const std::string& tag) {
  // Same order as kTags: position k in both arrays stands for the same student.
  const std::array<bool*, 5> flags = {&first, &second, &third, &forth, &fifth};
  for (size_t k = 0; k < kTags.size(); ++k) {
    if (tag != kTags[k]) continue;
    // The student of question k answers once exactly the answers before k are in.
    for (size_t i = 0; i < flags.size(); ++i) {
      // For "third", k is 2, so the flags must read true, true, false, false, false. A student
      // touched early or a second time breaks the pattern and is refused with no flag changed.
      if (*flags[i] != (i < k)) return false;
    }
    *flags[k] = true;
    return true;
  }
  return false;
}

// Everything that belongs to the answered question has to happen before next, which changes
// question_no at once.
void Question_Answer_Activity::Answer() {
  if (zv::GameObject* arrow = Current(child_Arrows, "arrow")) arrow->SetActive(false);
  if (zv::Text* label = Current(child_Answer, "answer label")) {
    // A question without an entry in `answers` shows an empty label instead of reading past the
    // end of the list.
    label->text = question_no < static_cast<int>(answers.size())
                      ? answers[static_cast<size_t>(question_no)]
                      : std::string();
  }
  if (clap) clap->Play();
  ++CurrentQuestion;
  Write(CurrentText, std::to_string(CurrentQuestion));
  Show(A_cam, false);
  StopClock();
  if (CameraFocus* shot = Current(focus, "camera shot")) shot->Focus();
  Write(lastext, "");
  // The student who answered is left out of the applause; the other list claps in full.
  SetClap(Answer_students, true, question_no);
  SetClap(other_students, true, -1);
  // With five questions, indexes 0 to 3 go on to another round and index 4 ends the activity.
  if (question_no < QuestionCount() - 1) {
    next();
  } else {
    Invoke("EndQuestioning", kEndDelay);
  }
}

void Question_Answer_Activity::next() {
  if (question_no >= QuestionCount()) return;
  // The index moves now but the round opens three seconds later, so in between question_no already
  // names the coming question.
  ++question_no;
  Invoke("Startquestion", kNextDelay);
}

// The fade and the cut-scene are started in the same call, and a missing one is logged without
// holding back the other.
void Question_Answer_Activity::EndQuestioning() {
  Show(TotalPanel, false);
  if (zv::Ref<Fading> fade = Fading::Instance()) {
    fade->DoFadingDo();
  } else {
    zv::log::Error("Question_Answer_Activity on " + name() + ": no screen fade in the level");
  }
  if (award_timeline) {
    award_timeline->Play();
  } else {
    zv::log::Error("Question_Answer_Activity on " + name() + ": no award cut-scene to play");
  }
  SetEnabled(false);
}

// Only warns and changes nothing. The number of questions is the measure for the other lists;
// other_students is left out because it is not indexed by question.
void Question_Answer_Activity::CheckContent(zv::ReadContext& ctx, const std::string& path) const {
  if (questions.size() > kTags.size()) {
    ctx.Warning(path + "/questions", "Question_Answer_Activity on " + gameObject()->Path() + ": " +
                                         std::to_string(questions.size()) +
                                         " questions, but only five can be answered (one tag "
                                         "each, \"first\" to \"fifth\")");
  }
  const std::pair<const char*, size_t> lists[] = {{"answers", answers.size()},
                                                  {"dialogues", dialogues.size()},
                                                  {"child_Answer", child_Answer.size()},
                                                  {"child_Arrows", child_Arrows.size()},
                                                  {"focus", focus.size()},
                                                  {"Answer_students", Answer_students.size()}};
  for (const auto& [list, size] : lists) {
    // Four entries in `focus` for five questions give a warning, and so would six.
    if (size == questions.size()) continue;
    ctx.Warning(path + "/" + list, "Question_Answer_Activity on " + gameObject()->Path() + ": " +
                                       std::to_string(size) + " entries in " + list + " for " +
                                       std::to_string(questions.size()) +
                                       " questions (one each, in question order)");
  }
}

// The four names given to Invoke (Startquestion, setidle, StartAnwser and EndQuestioning) are also
// registered here as operations, so keep both spellings the same when renaming.
ZV_REGISTER_COMPONENT(Question_Answer_Activity, "Question_Answer_Activity",
                      field("questions", &Question_Answer_Activity::questions),
                      field("answers", &Question_Answer_Activity::answers),
                      field("dialogues", &Question_Answer_Activity::dialogues),
                      field("Question", &Question_Answer_Activity::Question),
                      field("child_Answer", &Question_Answer_Activity::child_Answer),
                      field("question_no", &Question_Answer_Activity::question_no),
                      field("q_cam", &Question_Answer_Activity::q_cam),
                      field("A_cam", &Question_Answer_Activity::A_cam),
                      field("child_Arrows", &Question_Answer_Activity::child_Arrows),
                      field("check", &Question_Answer_Activity::check),
                      field("first", &Question_Answer_Activity::first),
                      field("second", &Question_Answer_Activity::second),
                      field("third", &Question_Answer_Activity::third),
                      field("forth", &Question_Answer_Activity::forth),
                      field("fifth", &Question_Answer_Activity::fifth),
                      field("teacher", &Question_Answer_Activity::teacher),
                      field("award_timeline", &Question_Answer_Activity::award_timeline),
                      field("focus", &Question_Answer_Activity::focus),
                      field("clap", &Question_Answer_Activity::clap),
                      field("Answer_students", &Question_Answer_Activity::Answer_students),
                      field("other_students", &Question_Answer_Activity::other_students),
                      field("lastext", &Question_Answer_Activity::lastext),
                      field("CurrentText", &Question_Answer_Activity::CurrentText),
                      field("CurrentQuestion", &Question_Answer_Activity::CurrentQuestion),
                      field("TotalPanel", &Question_Answer_Activity::TotalPanel),
                      field("answerSeconds", &Question_Answer_Activity::answerSeconds),
                      field("answerClock", &Question_Answer_Activity::answerClock),
                      field("answerClockPanel", &Question_Answer_Activity::answerClockPanel),
                      operation("Startquestion", &Question_Answer_Activity::Startquestion),
                      operation("question", &Question_Answer_Activity::question),
                      operation("StartAnwser", &Question_Answer_Activity::StartAnwser),
                      operation("Answer", &Question_Answer_Activity::Answer),
                      operation("next", &Question_Answer_Activity::next),
                      operation("setidle", &Question_Answer_Activity::setidle),
                      operation("EndQuestioning", &Question_Answer_Activity::EndQuestioning),
                      content_check(&Question_Answer_Activity::CheckContent));

}  // namespace game
