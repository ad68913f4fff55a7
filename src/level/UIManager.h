#pragma once
// The level HUD. Its panels, fades and navigation arrive with the HUD work; for now it is found in
// the loaded scenes and takes the mission-end calls of the activities.

#include "platform/engine/Behaviour.h"

namespace game {

class UIManager : public zv::Behaviour {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<UIManager> Instance();

  // Pays the level reward and shows the mission-complete panel.
  void MissionComplete(int Coins);
  // Shows the mission-failed panel.
  void MissionFailed();

 private:
  static zv::Ref<UIManager> instance_;
};

}  // namespace game
