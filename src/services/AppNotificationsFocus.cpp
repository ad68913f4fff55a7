/*
 * Turns focus changes into reminders: gaining focus hands over to NotificationController to clear
 * what is pending, while losing focus draws a text and sends it on that controller's channel.
 */
#include "services/AppNotificationsFocus.h"

#include "ads/AddIds.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/services/LocalNotifications.h"
#include "services/NotificationController.h"

namespace game {

void AppNotificationsFocus::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    NotificationController::InitializeAndCancel();
    return;
  }
  // Also keeps the draw below from working on an empty interval.
  if (!messeges || messeges->Notifications.empty()) return;
  const auto& texts = messeges->Notifications;
  // The upper bound has to be exclusive: with three texts the valid places are 0 to 2.
  index = world().random().Range(0, static_cast<int>(texts.size()));
  messege = texts[static_cast<size_t>(index)];
  zv::LocalNotifications::Of(world()).Send(NotificationController::Channel().id, AddIds::AppName,
                                           messege, kDelaySeconds, "", "", "");
}

ZV_REGISTER_COMPONENT(AppNotificationsFocus, "AppNotificationsFocus",
                      field("messeges", &AppNotificationsFocus::messeges),
                      field("messege", &AppNotificationsFocus::messege),
                      field("index", &AppNotificationsFocus::index));

}  // namespace game
