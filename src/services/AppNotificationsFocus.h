#pragma once
// The reminder for an absent player: leaving the app schedules one notification three hours
// ahead with a random text of the list; coming back cancels every pending one.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "services/AppNotifications.h"

namespace game {

class AppNotificationsFocus : public zv::Behaviour {
 public:
  static constexpr double kDelaySeconds = 180 * 60;

  std::shared_ptr<const AppNotifications> messeges;
  std::string messege;  // the last text chosen
  int index = 0;        // its place in the list

 protected:
  void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace game
