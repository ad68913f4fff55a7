/*
 * Gives the reminders one channel and one way to reset them. Start and the focus handler both go
 * through InitializeAndCancel, and reminders take their channel id from Channel, so registration
 * and sending agree.
 */
#include "services/NotificationController.h"

#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LocalNotifications.h"

namespace game {

zv::NotificationChannel NotificationController::Channel() {
  return {"channel_id", "Default Channel", "Generic notifications",
          zv::NotificationImportance::High};
}

void NotificationController::InitializeAndCancel() {
  zv::LocalNotifications::Of(zv::World::Current()).Initialize(Channel(), true);
}

void NotificationController::Start() {
  // The template is optional: with an empty reference or no SceneManager it is skipped and the
  // reset below still runs.
  if (!NotificationsPrefab.empty()) {
    if (auto* scenes = world().GetSystem<zv::SceneManager>()) {
      scenes->Instantiate(NotificationsPrefab, transform());
    }
  }
  InitializeAndCancel();
}

ZV_REGISTER_COMPONENT(NotificationController, "NotificationController",
                      field("NotificationsPrefab", &NotificationController::NotificationsPrefab));

}  // namespace game
