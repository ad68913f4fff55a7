/*
 * Passes true to isawarded on the relay held in `obj` when the component starts; an unset relay is
 * logged as an error.
 */
#include "classroom/clap_started.h"

#include "classroom/Assign_player_refrences.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void clap_started::Start() {
  if (obj) {
    obj->isawarded(true);
  } else {
    zv::log::Error("clap_started on " + name() + ": no classroom relay to start the applause");
  }
}

ZV_REGISTER_COMPONENT(clap_started, "clap_started", field("obj", &clap_started::obj));

}  // namespace game
