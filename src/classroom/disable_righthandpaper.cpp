/*
 * Passes false to the grading controller's Enablerighthandpaper when the component starts; if the
 * level has no controller, nothing is switched and an error is logged.
 */
#include "classroom/disable_righthandpaper.h"

#include "classroom/Player_refrence.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void disable_righthandpaper::Start() {
  if (zv::Ref<Player_refrence> c = Player_refrence::Instance()) {
    c->Enablerighthandpaper(false);
  } else {
    zv::log::Error("disable_righthandpaper on " + name() + ": no grading controller in the level");
  }
}

ZV_REGISTER_COMPONENT(disable_righthandpaper, "disable_righthandpaper");

}  // namespace game
