/*
 * A one-shot trigger that asks the level's grading controller to show the left-hand paper, keeping
 * no state itself.
 */
#include "classroom/Enable_left_handpaper.h"

#include "classroom/Player_refrence.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void Enable_left_handpaper::Start() {
  if (zv::Ref<Player_refrence> c = Player_refrence::Instance()) {
    c->Enablerlefthandpaper(true);
  } else {
    // The request is dropped here, not retried.
    zv::log::Error("Enable_left_handpaper on " + name() + ": no grading controller in the level");
  }
}

ZV_REGISTER_COMPONENT(Enable_left_handpaper, "Enable_left_handpaper");

}  // namespace game
