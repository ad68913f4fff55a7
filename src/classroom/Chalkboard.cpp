/*
 * Gives callers one shared board through instance_ and replaces the text shown on it.
 */
#include "classroom/Chalkboard.h"

#include <utility>

#include "core/InstanceLookup.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Text.h"

namespace game {

zv::Ref<Chalkboard> Chalkboard::instance_;

zv::Ref<Chalkboard> Chalkboard::Instance() {
  return StoredOrFound(instance_);
}

void Chalkboard::Awake() {
  StoreIfNone(instance_, this);
}

// The Text must sit on this same object. Without it the lesson is not kept for later, only the
// error is logged.
void Chalkboard::Write(std::string text) {
  if (auto* writing = GetComponent<zv::Text>()) {
    writing->text = std::move(text);
  } else {
    zv::log::Error("Chalkboard on " + name() + ": no Text on the board to write on");
  }
}

ZV_REGISTER_COMPONENT(Chalkboard, "Chalkboard", operation("Write", &Chalkboard::Write));

}  // namespace game
