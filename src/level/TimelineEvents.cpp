/*
 * Translates the enabling and disabling of a cut-scene's object into one switch for the whole
 * level. Both directions run the same steps in the same order: cameras, characters, manager, scene
 * events and finally the level's skip button. Listeners of the events therefore run after
 * characters and manager have changed over.
 */
#include "level/TimelineEvents.h"

#include "level/TimelineHandler.h"
#include "level/TimelineManager.h"
#include "level/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/Registration.h"

namespace game {

void TimelineEvents::OnEnable() {
  Switch(true);
}

void TimelineEvents::OnDisable() {
  Switch(false);
}

void TimelineEvents::Switch(bool start) {
  if (Cameras) Cameras->SetActive(start);
  for (const zv::Ref<TimelineHandler>& character : OtherCharacters) {
    if (character) character->IsTimeLine(start);
  }
  zv::Ref<TimelineManager> manager = TimelineManager::Instance();
  if (manager) {
    // The end hides the skip button whatever SkipAble says; a start shows it only when SkipAble is
    // set.
    manager->SkipButtonHandler(start && SkipAble);
    manager->isTimeLine(start, isLastTimeline);
  }
  (start ? OnTimelineStart : OnTimelineEnd).Invoke();
  zv::Ref<UIManager> ui = UIManager::Instance();
  // This button skips the level, not the cut-scene, so it is visible exactly when no cut-scene has
  // taken over.
  if (ui && ui->skipLevelBtn) ui->skipLevelBtn->SetActive(!start);
}

ZV_REGISTER_COMPONENT(TimelineEvents, "TimelineEvents",
                      field("SkipAble", &TimelineEvents::SkipAble),
                      field("Cameras", &TimelineEvents::Cameras),
                      field("OtherCharacters", &TimelineEvents::OtherCharacters),
                      field("OnTimelineStart", &TimelineEvents::OnTimelineStart),
                      field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd),
                      field("isLastTimeline", &TimelineEvents::isLastTimeline));

}  // namespace game
