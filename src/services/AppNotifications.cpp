/*
 * Registers the reminder list under the names "AppNotifications" and "Notifications".
 */
#include "services/AppNotifications.h"

#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_DATA_ASSET(AppNotifications, "AppNotifications",
                       field("Notifications", &AppNotifications::Notifications));

}  // namespace game
