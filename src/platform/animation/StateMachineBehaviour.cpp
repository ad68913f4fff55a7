#include "platform/animation/StateMachineBehaviour.h"

namespace zv {

// Out of line, so the class's virtual table has one home.
StateMachineBehaviour::~StateMachineBehaviour() = default;

}  // namespace zv
