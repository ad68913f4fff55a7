#pragma once
// Keeps its root object alive across scene loads, once per name: the first object of a name to
// wake is kept; one of the same name that a later scene brings is destroyed as it wakes, before
// the components after this one see their Awake. Put it first on a root object.

#include "platform/engine/Behaviour.h"

namespace zv {

class KeepAcrossScenes : public Behaviour {
 protected:
  void Awake() override;
};

}  // namespace zv
