/*
 * Asks the level's grading controller for the award when the component starts, and logs an error
 * if there is no controller.
 */
#include "classroom/clap_end.h"

#include "classroom/Player_refrence.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void clap_end::Start() {
  if (zv::Ref<Player_refrence> c = Player_refrence::Instance()) {
    c->enablaward(true);
  } else {
    zv::log::Error("clap_end on " + name() + ": no grading controller to show the award");
  }
}

ZV_REGISTER_COMPONENT(clap_end, "clap_end");

}  // namespace game
