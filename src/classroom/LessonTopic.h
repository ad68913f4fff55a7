#pragma once
// The lesson of a level, written on the classroom's board each time this object becomes active.
// Placed under a level's activity, it writes as the level starts: the activity's object is
// switched on only for the level being played.

#include <string>

#include "platform/engine/Behaviour.h"

namespace game {

class LessonTopic : public zv::Behaviour {
 public:
  std::string text;  // what goes on the board; "\n" starts a new line

 protected:
  void OnEnable() override;
};

}  // namespace game
