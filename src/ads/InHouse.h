#pragma once
// The kinds of in-house cross-promotion view. The kind's name is part of the view's file names.

#include <string>

namespace game {

enum class InHouse : int {
  TopBanner = 0,
  SmartBanner = 1,
  Icon = 2,
  Big = 3,
  Native = 4,
  InhouseAd = 5,
  AppOpen = 6,
};

[[nodiscard]] std::string InHouseName(InHouse kind);

}  // namespace game
