#pragma once
// One objective of a set: its number (which scene events complete it by), its text, whether it is
// done, and the HUD row that shows it while the set is listed.

#include <string>

#include "platform/engine/Ref.h"

namespace game {

class ObjectiveUI;

struct ObjectiveStatus {
  int m_ObjectiveID = 0;  // several records may share a number
  std::string m_Objective;
  bool StatusComplete = false;
  zv::Ref<ObjectiveUI> m_ObjectiveUI;  // set when its row is created
};

}  // namespace game
