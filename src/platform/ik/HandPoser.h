#pragma once
// HandPoser: poses a hand's fingers after a pose hierarchy. For now it holds the state the game
// sets (the pose root and its own enabled flag); the fingers are not moved.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace zv {

class HandPoser : public Behaviour {
 public:
  // The root of the hierarchy whose pose the fingers copy; none leaves them as they are.
  Ref<Transform> poseRoot;
};

}  // namespace zv
