/*
 * Gathers debug lines in the list kept by the current world's own system.
 */
#include "platform/render/DebugLines.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace zv {

DebugLines& DebugLines::Of(World& world) {
  auto* lines = world.GetSystem<DebugLines>();
  ZV_ASSERT(lines != nullptr);
  return *lines;
}

void DebugLines::Draw(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
  // Without a current world the line is dropped; a world lacking the system trips the assert in
  // Of.
  if (World* world = World::TryCurrent()) Of(*world).lines_.push_back({from, to, color});
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::DebugLines, kDebugLines);
