/*
 * Passes the fade settings stored on this component to the scene's Fading, so a binding needs no
 * arguments. Without a Fading, it logs the object's path and no fade runs.
 */
#include "level/FadeCall.h"

#include "level/Fading.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void FadeCall::Fade() {
  if (zv::Ref<Fading> fading = Fading::Instance()) {
    fading->DoFading(Mode, Speed, wait);
  } else {
    zv::log::Error("FadeCall on " + gameObject()->Path() + ": no Fading in the loaded scenes");
  }
}

ZV_REGISTER_COMPONENT(FadeCall, "FadeCall", field("Mode", &FadeCall::Mode),
                      field("Speed", &FadeCall::Speed), field("wait", &FadeCall::wait),
                      operation("Fade", &FadeCall::Fade));

}  // namespace game
