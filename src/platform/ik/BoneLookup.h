#pragma once
// Finding a rig's bones by name below the object an IK component sits on.

#include <string_view>

#include "platform/engine/Transform.h"

namespace zv {

// The nearest descendant of `root` named `name` (breadth first, so a direct child wins over a
// deeper one), or nullptr.
[[nodiscard]] Transform* FindBone(const Transform& root, std::string_view name);

}  // namespace zv
