/*
 * Copies its text to the shared board on every enable, so the topic enabled last is the one shown.
 */
#include "classroom/LessonTopic.h"

#include "classroom/Chalkboard.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void LessonTopic::OnEnable() {
  // Instance can search for a board when none is stored yet.
  if (zv::Ref<Chalkboard> board = Chalkboard::Instance()) {
    board->Write(text);
  } else {
    zv::log::Error("LessonTopic on " + name() + ": no Chalkboard in the loaded scenes to write \"" +
                   text + "\" on");
  }
}

ZV_REGISTER_COMPONENT(LessonTopic, "LessonTopic", field("text", &LessonTopic::text));

}  // namespace game
