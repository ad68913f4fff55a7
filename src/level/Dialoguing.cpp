/*
 * Turns three separate switch operations, one per character, into the same "talk" flag on that
 * character's animator. The operations are independent: switching one character on does not switch
 * another off.
 */
#include "level/Dialoguing.h"

#include "platform/animation/Animator.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

void Talk(const zv::Ref<zv::Animator>& who, bool value) {
  // A character left unset is skipped, so a scene may hold fewer than three.
  if (who) who->SetBool("talk", value);
}

}  // namespace

void Dialoguing::Is_teacher_talk(bool value) {
  Talk(teacher, value);
}
void Dialoguing::Is_Mom1_talk(bool value) {
  Talk(Mom1, value);
}
void Dialoguing::Is_Mom2_talk(bool value) {
  Talk(Mom2, value);
}

ZV_REGISTER_COMPONENT(Dialoguing, "Dialoguing", field("teacher", &Dialoguing::teacher),
                      field("Mom1", &Dialoguing::Mom1), field("Mom2", &Dialoguing::Mom2),
                      operation("Is_teacher_talk", &Dialoguing::Is_teacher_talk),
                      operation("Is_Mom1_talk", &Dialoguing::Is_Mom1_talk),
                      operation("Is_Mom2_talk", &Dialoguing::Is_Mom2_talk));

}  // namespace game
