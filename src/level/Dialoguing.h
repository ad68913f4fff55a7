#pragma once
// Switches the talking animation of the teacher and the two mothers on and off, from scene events
// (a sentence's events, for instance).

#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
}

namespace game {

class Dialoguing : public zv::Behaviour {
 public:
  zv::Ref<zv::Animator> teacher;
  zv::Ref<zv::Animator> Mom1;
  zv::Ref<zv::Animator> Mom2;

  // The "talk" parameter of each character's animation.
  void Is_teacher_talk(bool value);
  void Is_Mom1_talk(bool value);
  void Is_Mom2_talk(bool value);
};

}  // namespace game
