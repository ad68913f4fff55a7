#pragma once
// Aligns its own object to another transform (for scene bindings).

#include "platform/engine/Behaviour.h"

namespace game {

class Align : public zv::Behaviour {
 public:
  // The object takes `t`'s world position and rotation.
  void AlignTransform(zv::Transform* t);
};

}  // namespace game
