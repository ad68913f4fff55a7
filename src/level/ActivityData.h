#pragma once
// One row of the level-to-activity table.

#include "platform/engine/Ref.h"

namespace game {

class Activity;

struct ActivityData {
  int LevelIndex = 0;            // the level index this entry belongs to
  zv::Ref<Activity> m_Activity;  // the activity to run for that level
};

}  // namespace game
