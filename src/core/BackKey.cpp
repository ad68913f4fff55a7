#include "core/BackKey.h"

#include "platform/input/Input.h"
#include "platform/reflect/Registration.h"

namespace game {

void BackKey::Update() {
  // A press something else acted on first (a cut-scene's skip) goes no further.
  if (!zv::Input::GetButtonDown("Cancel") || zv::Input::ButtonDownUsed("Cancel")) return;
  zv::Input::UseButtonDown("Cancel");
  Back();
}

void BackKey::Back() {
  onBack.Invoke();
}

ZV_REGISTER_COMPONENT(BackKey, "BackKey", field("onBack", &BackKey::onBack),
                      operation("Back", &BackKey::Back));

}  // namespace game
