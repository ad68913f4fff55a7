#include "classroom/cheatibg_first_boy.h"

#include "classroom/time.h"
#include "platform/animation/Animator.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

void Show(const zv::Ref<zv::GameObject>& o) {
  if (o) o->SetActive(true);
}

}  // namespace

void cheatibg_first_boy::Startcheating() {
  Invoke("cheat", 10);
}

void cheatibg_first_boy::cheat() {
  if (cheater) cheater->SetBool("paper", false);
  Show(trigger);
  Show(canvas);
  // The clock's seconds are shared by every countdown, so the countdown object may still be
  // waiting to be shown: it starts from these 30 seconds when it is.
  time::sec = 30;
  Show(Time);
  Show(time_back);
}

ZV_REGISTER_COMPONENT(cheatibg_first_boy, "cheatibg_first_boy",
                      field("cheater", &cheatibg_first_boy::cheater),
                      field("trigger", &cheatibg_first_boy::trigger),
                      field("canvas", &cheatibg_first_boy::canvas),
                      field("Time", &cheatibg_first_boy::Time),
                      field("time_back", &cheatibg_first_boy::time_back),
                      operation("Startcheating", &cheatibg_first_boy::Startcheating),
                      operation("cheat", &cheatibg_first_boy::cheat));

}  // namespace game
