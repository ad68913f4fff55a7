#pragma once
// One promoted app of the cross-promotion descriptor.

#include <string>

namespace game {

struct AppItem {
  std::string AppTitle;
  std::string IconUrl;  // its promotional picture
  std::string Id;       // its store package id
};

}  // namespace game
