#pragma once
// A marker for the classroom scenes' wiring; it does nothing itself.

#include "platform/engine/Behaviour.h"

namespace game {

class start_paper : public zv::Behaviour {};

}  // namespace game
