/*
 * Accepts store requests without acting on them, logs the closing of a store sheet and registers
 * both calls as operations.
 */
#include "ads/AppstoreHandler.h"

#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

// The empty body keeps the operation callable, so callers need no platform test; appID is ignored.
void AppstoreHandler::openAppInStore(const std::string& appID) {}

void AppstoreHandler::appstoreClosed() {
  zv::log::Info("AppstoreHandler:: Appstore closed.");
}

ZV_REGISTER_COMPONENT(AppstoreHandler, "AppstoreHandler",
                      field("splitarray", &AppstoreHandler::splitarray),
                      field("version", &AppstoreHandler::version),
                      operation("openAppInStore", &AppstoreHandler::openAppInStore),
                      operation("appstoreClosed", &AppstoreHandler::appstoreClosed));

}  // namespace game
