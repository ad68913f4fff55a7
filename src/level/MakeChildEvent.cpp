/*
 * Reparents the body found for a collider, once per tag hit: entry hangs it on this transform,
 * exit detaches it. The matching event follows each time, so its listeners run after the parent
 * has changed.
 */
#include "level/MakeChildEvent.h"

#include "level/TriggerTagMatch.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"

namespace game {

void MakeChildEvent::OnTriggerEnter(zv::Collider& other) {
  zv::GameObject* body = BodyOf(other);
  const int hits = MatchingTags(TriggerTags, *body);
  for (int i = 0; i < hits; ++i) {
    body->transform()->SetParent(transform(), true);
    OnVolumeEnterEvent.Invoke();
  }
}

void MakeChildEvent::OnTriggerExit(zv::Collider& other) {
  zv::GameObject* body = BodyOf(other);
  const int hits = MatchingTags(TriggerTags, *body);
  for (int i = 0; i < hits; ++i) {
    // A null parent means the top of the scene; a parent the body had before entry is not
    // restored.
    body->transform()->SetParent(nullptr, true);
    OnVolumeExitEvent.Invoke();
  }
}

ZV_REGISTER_COMPONENT(MakeChildEvent, "MakeChildEvent",
                      field("TriggerTags", &MakeChildEvent::TriggerTags),
                      field("OnVolumeEnterEvent", &MakeChildEvent::OnVolumeEnterEvent),
                      field("OnVolumeExitEvent", &MakeChildEvent::OnVolumeExitEvent));

}  // namespace game
