#pragma once
// The reminder texts, a data asset: one is picked at random each time the player leaves.

#include <string>
#include <vector>

#include "platform/reflect/Asset.h"

namespace game {

class AppNotifications : public zv::Asset {
 public:
  std::vector<std::string> Notifications;
};

}  // namespace game
