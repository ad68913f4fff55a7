#pragma once
// VerticalLayoutGroup: stacks its active children top to bottom. Each frame (after LateUpdate's
// start) every child active in the hierarchy is shifted down, through its transform's local
// position y, by the heights of the active children above it plus `spacing` between them and
// `padding` above the first; a child's own rect y is kept on top of that. Inactive children take
// no room.

#include "platform/engine/Behaviour.h"

namespace zv {

class VerticalLayoutGroup : public Behaviour {
 public:
  float spacing = 0.0f;  // reference pixels between two children
  float padding = 0.0f;  // reference pixels above the first child

  // Places the children now.
  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
};

}  // namespace zv
