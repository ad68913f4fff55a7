#pragma once
// Whether a physics query reports trigger colliders.

namespace zv {

enum class QueryTriggerInteraction {
  UseGlobal,  // as Physics::queriesHitTriggers() says (true unless changed)
  Ignore,     // never report triggers
  Collide,    // always report triggers
};

}  // namespace zv
