/*
 * Drives one level task from activation to outcome. Switching its object on leads through OnEnable
 * to Init and to a delayed OnInit. Completion and failure each show a panel, run their scene event
 * and report to analytics, in that order. Both first check ended_, which End sets and the next
 * OnEnable clears.
 */
#include "level/Activity.h"

#include "core/GameManager.h"
#include "level/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

// Analytics goes through the GameManager's guarded call; a level without one still logs the text.
void Report(const std::string& text) {
  if (zv::Ref<GameManager> gm = GameManager::Instance()) {
    gm->GoogleAnalytic(text);
  } else {
    zv::log::Info(text);
  }
}

}  // namespace

// Switching itself off here leaves the start to whoever activates the object later, which brings
// OnEnable.
void Activity::Awake() {
  gameObject()->SetActive(false);
}

void Activity::OnEnable() {
  ended_ = false;  // switched on again by the chain: a fresh start
  Init();
  StartRoutine(StartDelay());
}

// UI is looked up here and used by both outcomes, so this must run before either can show its
// panel.
void Activity::Init() {
  UI = UIManager::Instance();
  if (PlayerInitPosition) {
    if (zv::Ref<GameManager> gm = GameManager::Instance()) {
      gm->SetPlayerPosition(PlayerInitPosition.Get());
    }
  }
  Report(name() + " Activity Start");
}

// Unlike OnEnable this skips Init, so the player is not moved and no second start is reported.
void Activity::OnActivityInit() {
  StartRoutine(StartDelay());
}

void Activity::ActivityComplete(float delay) {
  StartRoutine(CompleteAfter(delay));
}

void Activity::ActivityComplete() {
  if (AlreadyEnded("complete")) return;
  // Without a HUD only the panel is lost; the scene event and the report still follow.
  if (UI) {
    UI->MissionComplete(Cash);
  } else {
    zv::log::Error("Activity " + name() + ": no UIManager to show the mission-complete panel");
  }
  OnComplete.Invoke();
  Report(name() + " Activity Completed");
}

void Activity::ActivityFailed() {
  if (AlreadyEnded("fail")) return;
  if (UI) {
    UI->MissionFailed();
  } else {
    zv::log::Error("Activity " + name() + ": no UIManager to show the mission-failed panel");
  }
  OnFailed.Invoke();
  Report(name() + " Activity Failed");
}

// Both steps are needed: stopping the routines cancels a delayed start or completion, while the
// flag refuses direct calls that arrive afterwards.
void Activity::End() {
  ended_ = true;
  StopAllRoutines();
}

bool Activity::AlreadyEnded(const char* what) const {
  if (!ended_) return false;
  // The skip was the level's outcome: another one would pay or advance the level again.
  zv::log::Warning("Activity " + name() + " has ended; it does not " + what + " any more");
  return true;
}

// Tests the whole parent chain, so an active object under an inactive parent is reported too.
void Activity::CheckContent(zv::ReadContext& ctx, const std::string& path) const {
  if (gameObject()->activeInHierarchy()) return;
  ctx.Warning(path, "Activity on " + gameObject()->Path() +
                        ", which is inactive in the scene: it never starts (an activity switches "
                        "itself off when created and waits for the ActivityManager)");
}

zv::Routine Activity::StartDelay() {
  co_await zv::Seconds(OnInitDelayTimer);
  OnInit.Invoke();
}

// Ends in the immediate overload, so the ended check is made when the delay is over, not when it
// was requested.
zv::Routine Activity::CompleteAfter(float delay) {
  co_await zv::Seconds(delay);
  ActivityComplete();
}

// ActivityComplete is overloaded, so the casts pick which version each of the two equally named
// operations calls.
ZV_REGISTER_COMPONENT(
    Activity, "Activity", field("PlayerInitPosition", &Activity::PlayerInitPosition),
    field("Cash", &Activity::Cash), field("OnInitDelayTimer", &Activity::OnInitDelayTimer),
    field("OnInit", &Activity::OnInit), field("OnComplete", &Activity::OnComplete),
    field("OnFailed", &Activity::OnFailed), field("UI", &Activity::UI),
    operation("Init", &Activity::Init), operation("OnActivityInit", &Activity::OnActivityInit),
    operation("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete)),
    operation("ActivityComplete",
              static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete)),
    operation("ActivityFailed", &Activity::ActivityFailed), operation("End", &Activity::End),
    content_check(&Activity::CheckContent));

}  // namespace game
