/*
 * Serves assets from the map of those already kept, without loading anything, and takes project
 * settings from the current world.
 */
#include "platform/reflect/RereadContext.h"

#include "platform/engine/ProjectSettings.h"
#include "platform/engine/World.h"

namespace zv {

std::shared_ptr<const Asset> RereadContext::LoadAsset(const std::string&,
                                                      const std::string& assetPath) {
  // Only the second path is the key; an asset that was not kept gives nullptr.
  auto it = kept_.find(assetPath);
  return it == kept_.end() ? nullptr : it->second;
}

const ProjectSettings& RereadContext::Project() const {
  static const ProjectSettings fallback;
  World* w = World::TryCurrent();
  return w ? w->project() : fallback;
}

}  // namespace zv
