#include "core/BackKey.h"

#include "platform/input/Input.h"
#include "platform/reflect/Registration.h"

namespace game {

void BackKey::Update() {
  if (zv::Input::GetButtonDown("Cancel")) Back();
}

void BackKey::Back() {
  onBack.Invoke();
}

ZV_REGISTER_COMPONENT(BackKey, "BackKey", field("onBack", &BackKey::onBack),
                      operation("Back", &BackKey::Back));

}  // namespace game
