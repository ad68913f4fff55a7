#pragma once
// Marks an entry of the ads test panel; it has no fields or behaviour of its own.

#include "platform/engine/Behaviour.h"

namespace game {

class AdsTestMenuItem : public zv::Behaviour {};

}  // namespace game
