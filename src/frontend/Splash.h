#pragma once
// The splash screen: ten seconds after it opens, the next scene replaces it.

#include <string>

#include "platform/engine/Behaviour.h"

namespace game {

class Splash : public zv::Behaviour {
 public:
  std::string scene_name;  // the scene that follows the splash

  // Loads scene_name at once, replacing the splash.
  void Load();

 protected:
  void Start() override;
};

}  // namespace game
