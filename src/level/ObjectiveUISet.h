#pragma once
// One stage's objectives, applied by the level script: Set replaces the HUD list with them (after
// the objective-updated indicator), and scene events mark them complete by number.

#include <vector>

#include "level/ObjectiveStatus.h"
#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class ObjectiveUISet : public zv::Behaviour {
 public:
  zv::SceneEvent OnObjectiveUpdate;             // invoked when the set is applied
  std::vector<ObjectiveStatus> ObjectiveToSet;  // in display order

  // Replaces the HUD list with this set.
  void Set();
  // Marks every objective numbered `ID` complete and refreshes its row.
  void ObjectiveStatusComplete(int ID);
};

}  // namespace game
