/*
 * Runs the grading round and the props and briefing around it. Start_grading opens the panel on
 * the paper at index, and each choice then enters through Correctselection, which either advances
 * index or counts a mistake. A routine keeps the tick or cross up briefly, then shows the next
 * paper, hides the cross or reports the result to the ActivityManager. IsComplete closes the round
 * to further choices. The briefing is separate: show mirrors the animator's flag, and a delayed
 * end_show closes it.
 */
#include "classroom/Player_refrence.h"

#include <string>

#include "core/InstanceLookup.h"
#include "core/UnsetRefs.h"
#include "level/ActivityManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Time between a choice and what follows it, the same for right and wrong ones.
constexpr float kFeedbackSeconds = 0.5f;

void ReportToActivities(bool passed) {
  zv::Ref<ActivityManager> activities = ActivityManager::Instance();
  if (!activities) {
    zv::log::Error("Grading decided with no ActivityManager to tell");
    return;
  }
  if (passed) {
    activities->CurrentActivityComplete();
  } else {
    activities->CurrentActivityfail();
  }
}

}  // namespace

zv::Ref<Player_refrence> Player_refrence::instance_;

zv::Ref<Player_refrence> Player_refrence::Instance() {
  return StoredOrFound(instance_);
}

void Player_refrence::Awake() {
  StoreIfNone(instance_, this);
}

void Player_refrence::Start() {
  // Passed stores 1 under this key, so after a pass the panel is hidden at the next start.
  Show(TutorialPanel, zv::Prefs::GetInt("FirstGame") == 0);
}

void Player_refrence::Enableplayer(bool check) {
  Show(player, check);
}

void Player_refrence::ToggleBriefing() {
  // The flag flips even with no animator set, so end_show still sees a consistent state.
  show = !show;
  if (briefe) briefe->SetBool("show", show);
}

void Player_refrence::Show_msg(const std::string& msg) {
  ToggleBriefing();
  Write(briefe_txt, msg);
  // Drops the timer of an earlier briefing, which would otherwise cut this one short.
  CancelInvoke("end_show");
  Invoke("end_show", kBriefingSeconds);
}

void Player_refrence::End() {
  ToggleBriefing();
}

void Player_refrence::brife_button_click() {
  CancelInvoke();
  ToggleBriefing();
  // The timer is set even when the click closed the briefing; end_show then finds show false and
  // does nothing.
  Invoke("end_show", kBriefingSeconds);
}

void Player_refrence::end_show() {
  // The briefing may already be closed by End or the button, and an unguarded toggle would open it
  // again.
  if (show) ToggleBriefing();
}

void Player_refrence::Enablerighthandpaper(bool check) {
  Show(right_handpaper, check);
}

void Player_refrence::Enablerlefthandpaper(bool check) {
  Show(lefthand_paper, check);
}

void Player_refrence::Enable_Action_button(bool check) {
  Show(action_button, check);
}

void Player_refrence::enablecontroles(bool check) {
  Show(contoles, check);
}

void Player_refrence::enablaward(bool check) {
  Show(award, check);
}

void Player_refrence::Start_grading() {
  Show(grade_panel, true);
  nextpaper();
}

void Player_refrence::nextpaper() {
  // With three papers and index 1, papers 0 and 2 are hidden and 1 is shown. An index outside the
  // list hides them all.
  for (size_t i = 0; i < papers.size(); ++i) {
    Show(papers[i], static_cast<int>(i) == index);
  }
}

void Player_refrence::Correctselection(int numb) {
  if (IsComplete) return;
  // A scene with fewer answers than papers has no right choice for the rest: every press there
  // counts as wrong rather than reading past the list.
  const bool known = index >= 0 && static_cast<size_t>(index) < answers.size();
  if (known && numb == answers[static_cast<size_t>(index)]) {
    ++TotalText;
    Write(Total_Text, std::to_string(TotalText));
    ++index;
    Show(true_image, true);
    // index has already moved on here: with three papers, a right answer on the last raises it
    // from 2 to 3 and passes, while one on the first gives 1 and continues.
    StartRoutine(static_cast<size_t>(index) >= papers.size() ? Passed() : NextAfterTick());
    return;
  }
  Show(false_image, true);
  ++mistakes;
  Write(mistake_text, std::to_string(mistakes));
  // Mistakes add up over the whole round, not per paper: the first only flashes the cross, the
  // second fails the level.
  StartRoutine(mistakes >= 2 ? Failed() : HideCross());
}

zv::Routine Player_refrence::Passed() {
  // Set ahead of the wait so that choices made during the feedback are ignored and the result is
  // not reported twice.
  IsComplete = true;
  zv::Prefs::SetInt("FirstGame", 1);
  co_await zv::Seconds(kFeedbackSeconds);
  ReportToActivities(true);
  zv::log::Info("OnePassTime");
}

zv::Routine Player_refrence::NextAfterTick() {
  co_await zv::Seconds(kFeedbackSeconds);
  Show(true_image, false);
  // index is read after the wait; once it is past the last paper, the one on show stays.
  if (static_cast<size_t>(index) < papers.size()) nextpaper();
}

zv::Routine Player_refrence::Failed() {
  IsComplete = true;
  co_await zv::Seconds(kFeedbackSeconds);
  ReportToActivities(false);
  zv::log::Info("OneFailTime");
}

// The paper and index are untouched, so the player tries the same paper again.
zv::Routine Player_refrence::HideCross() {
  co_await zv::Seconds(kFeedbackSeconds);
  Show(false_image, false);
}

zv::Camera* Player_refrence::camera() const {
  return cam.Get();
}

// index, mistakes, TotalText and IsComplete are registered too, and Start does not reset them, so
// values set in the scene carry into the round.
ZV_REGISTER_COMPONENT(
    Player_refrence, "Player_refrence", field("papers", &Player_refrence::papers),
    field("answers", &Player_refrence::answers), field("index", &Player_refrence::index),
    field("mistakes", &Player_refrence::mistakes), field("TotalText", &Player_refrence::TotalText),
    field("briefe", &Player_refrence::briefe), field("briefe_txt", &Player_refrence::briefe_txt),
    field("mistake_text", &Player_refrence::mistake_text),
    field("Total_Text", &Player_refrence::Total_Text), field("show", &Player_refrence::show),
    field("lefthand_paper", &Player_refrence::lefthand_paper),
    field("right_handpaper", &Player_refrence::right_handpaper),
    field("action_button", &Player_refrence::action_button),
    field("false_image", &Player_refrence::false_image),
    field("true_image", &Player_refrence::true_image),
    field("grade_panel", &Player_refrence::grade_panel),
    field("contoles", &Player_refrence::contoles), field("cam", &Player_refrence::cam),
    field("player", &Player_refrence::player), field("award", &Player_refrence::award),
    field("IsComplete", &Player_refrence::IsComplete),
    field("TutorialPanel", &Player_refrence::TutorialPanel),
    operation("Enableplayer", &Player_refrence::Enableplayer),
    operation("Show_msg", &Player_refrence::Show_msg), operation("End", &Player_refrence::End),
    operation("brife_button_click", &Player_refrence::brife_button_click),
    operation("end_show", &Player_refrence::end_show),
    operation("Enablerighthandpaper", &Player_refrence::Enablerighthandpaper),
    operation("Enablerlefthandpaper", &Player_refrence::Enablerlefthandpaper),
    operation("Enable_Action_button", &Player_refrence::Enable_Action_button),
    operation("enablecontroles", &Player_refrence::enablecontroles),
    operation("enablaward", &Player_refrence::enablaward),
    operation("Start_grading", &Player_refrence::Start_grading),
    operation("nextpaper", &Player_refrence::nextpaper),
    operation("Correctselection", &Player_refrence::Correctselection));

}  // namespace game
