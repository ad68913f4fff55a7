/*
 * A waking root object is handed to DontDestroyOnLoad unless the persistent scene already has
 * another root of its name, in which case the newcomer is destroyed.
 */
#include "platform/scene/KeepAcrossScenes.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {

void KeepAcrossScenes::Awake() {
  GameObject* self = gameObject();
  if (self->transform()->parent()) {
    log::Warning("KeepAcrossScenes on " + self->Path() + " is not on a root object: not kept");
    return;
  }
  for (GameObject* kept : world().PersistentScene()->roots()) {
    // Without the self test, an object already among the persistent roots would count as its own
    // duplicate.
    if (kept != self && kept->name == self->name) {
      world().DestroyImmediate(self);
      return;
    }
  }
  world().DontDestroyOnLoad(self);
}

ZV_REGISTER_COMPONENT(KeepAcrossScenes, "KeepAcrossScenes");

}  // namespace zv
