#pragma once
// A channel local notifications are posted on; the player sees its name and description in the
// system's notification settings.

#include <string>

namespace zv {

enum class NotificationImportance { Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

}  // namespace zv
