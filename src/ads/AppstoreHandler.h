#pragma once
// The store-sheet handler the ads test panel calls. This desktop has no store integration, so it
// opens nothing; a closed sheet is only logged.

#include <string>
#include <vector>

#include "core/Singleton.h"

namespace game {

class AppstoreHandler : public Singleton<AppstoreHandler> {
 public:
  std::vector<std::string> splitarray;
  std::string version;

  void openAppInStore(const std::string& appID);
  void appstoreClosed();
};

}  // namespace game
