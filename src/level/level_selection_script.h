#pragma once
// The level-selection controller. For now only the run-wide current level index lives here; the
// level list itself comes with the front-end scenes.

namespace game {

class level_selection_script {
 public:
  // The current level index, counted from 0, for the whole run.
  static int level;
};

}  // namespace game
