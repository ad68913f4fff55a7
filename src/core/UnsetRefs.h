#pragma once
// Objects and captions a level may leave unset: the content check reports them, and play simply
// skips them.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace game {

inline void Show(const zv::Ref<zv::GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

inline void Write(const zv::Ref<zv::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace game
