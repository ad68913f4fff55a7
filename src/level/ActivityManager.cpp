/*
 * Chooses which activity runs by matching the static level index of level_selection_script against
 * the table. NextActivity switches the match on and remembers it in currentActivity, to which the
 * completion and failure calls are passed. NexActivityUnlock only moves the level index and the
 * saved progress; NextActivity has to run afterwards for another activity to start.
 */
#include "level/ActivityManager.h"

#include "core/InstanceLookup.h"
#include "frontend/level_selection_script.h"
#include "level/Activity.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"
#include "platform/storage/Prefs.h"

namespace game {

bool ActivityManager::check = false;
zv::Ref<ActivityManager> ActivityManager::instance_;

void ActivityManager::Awake() {
  StoreIfNone(instance_, this);
}

void ActivityManager::Init() {
  NextActivity();
}

void ActivityManager::NextActivity() {
  // Switching all rows off first gives the chosen activity a fresh OnEnable even when it is the
  // one already running.
  for (const ActivityData& entry : Activity) {
    if (entry.m_Activity) entry.m_Activity->gameObject()->SetActive(false);
  }
  for (const ActivityData& entry : Activity) {
    if (entry.LevelIndex != level_selection_script::level) continue;
    if (entry.m_Activity) {
      entry.m_Activity->gameObject()->SetActive(true);
      currentActivity = entry.m_Activity;
      WarnIfAsleep(*entry.m_Activity);
    }
    // The first row for the level decides, even if it names no activity; later duplicates are not
    // looked at.
    break;
  }
}

void ActivityManager::WarnIfAsleep(const game::Activity& activity) {
  // Inactive in scene data, it wakes only now and switches itself off at once; or a parent of
  // its object is off.
  if (activity.gameObject()->activeInHierarchy()) return;
  zv::log::Warning("ActivityManager: the activity " + activity.gameObject()->Path() +
                   " for level " + std::to_string(level_selection_script::level) +
                   " was switched on but stays inactive, so it never starts");
}

void ActivityManager::CurrentActivityComplete() {
  if (!currentActivity) {
    zv::log::Warning("ActivityManager: no activity is running to complete");
    return;
  }
  // A skipped activity is still forwarded to; Activity itself refuses the outcome with a warning.
  currentActivity->ActivityComplete();
}

void ActivityManager::CurrentActivityfail() {
  if (!currentActivity) {
    zv::log::Warning("ActivityManager: no activity is running to fail");
    return;
  }
  currentActivity->ActivityFailed();
}

void ActivityManager::NexActivityUnlock() {
  check = false;
  level_selection_script::level += 1;
  // Valid indices end at 4: finishing level 4 gives 5, which is put back to 4 with check set,
  // while finishing level 2 simply gives 3.
  if (level_selection_script::level >= 5) {
    level_selection_script::level = 4;
    check = true;
  }
  // The setting rises by at most one a call and never drops here. Moving to level 3 with 2 stored
  // saves 3; replaying level 1 with 4 stored changes nothing.
  const int unlocked = zv::Prefs::GetInt("Activity");
  if (unlocked < level_selection_script::level) zv::Prefs::SetInt("Activity", unlocked + 1);
}

ZV_REGISTER_COMPONENT(ActivityManager, "ActivityManager",
                      field("InitFromGameManager", &ActivityManager::InitFromGameManager),
                      field("Activity", &ActivityManager::Activity),
                      field("currentActivity", &ActivityManager::currentActivity),
                      operation("Init", &ActivityManager::Init),
                      operation("NextActivity", &ActivityManager::NextActivity),
                      operation("CurrentActivityComplete",
                                &ActivityManager::CurrentActivityComplete),
                      operation("CurrentActivityfail", &ActivityManager::CurrentActivityfail),
                      operation("NexActivityUnlock", &ActivityManager::NexActivityUnlock));
// As a static shared by all managers, check is registered on its own instead of among the
// component's fields.
ZV_REGISTER_STATIC("ActivityManager.check", &ActivityManager::check);

}  // namespace game
