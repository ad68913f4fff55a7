/*
 * Passes true to the grading controller's Enablerighthandpaper when the component starts, or logs
 * an error if the level has no controller.
 */
#include "classroom/enableright.h"

#include "classroom/Player_refrence.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void enableright::Start() {
  if (zv::Ref<Player_refrence> c = Player_refrence::Instance()) {
    c->Enablerighthandpaper(true);
  } else {
    zv::log::Error("enableright on " + name() + ": no grading controller in the level");
  }
}

ZV_REGISTER_COMPONENT(enableright, "enableright");

}  // namespace game
