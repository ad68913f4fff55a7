#include "platform/render/DebugLines.h"

#include "platform/engine/World.h"

namespace zv {

DebugLines& DebugLines::Of(World& world) {
  if (auto* lines = world.GetSystem<DebugLines>()) return *lines;
  return world.AddSystem<DebugLines>();
}

void DebugLines::Draw(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
  if (World* world = World::TryCurrent()) Of(*world).lines_.push_back({from, to, color});
}

}  // namespace zv
