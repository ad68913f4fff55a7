/*
 * Passes false to the grading controller's Enablerlefthandpaper when the component starts; if the
 * level has no controller, nothing is switched and an error is logged.
 */
#include "classroom/diable_lefthandpaper.h"

#include "classroom/Player_refrence.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void diable_lefthandpaper::Start() {
  if (zv::Ref<Player_refrence> c = Player_refrence::Instance()) {
    c->Enablerlefthandpaper(false);
  } else {
    zv::log::Error("diable_lefthandpaper on " + name() + ": no grading controller in the level");
  }
}

ZV_REGISTER_COMPONENT(diable_lefthandpaper, "diable_lefthandpaper");

}  // namespace game
