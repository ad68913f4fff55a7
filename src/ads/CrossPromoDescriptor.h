#pragma once
// The parsed cross-promotion descriptor: the promoted apps of this platform, in the order listed.

#include <vector>

#include "ads/AppItem.h"

namespace game {

struct CrossPromoDescriptor {
  int AppsCount = 0;  // entries of the parsed list
  int Version = 0;    // never read on this platform
  std::vector<AppItem> Items;
};

}  // namespace game
