/*
 * Turns calls made by operation name into calls on the grading controller, the game manager or the
 * level HUD. Each of those targets is looked up at the moment of the call, so this object holds no
 * link that could go stale. When a target is absent, the call is logged as an error and dropped.
 * Only the two animator lists belong to this object, and they are driven directly, so they work
 * without a controller.
 */
#include "classroom/Assign_player_refrences.h"

#include <string>

#include "classroom/Player_refrence.h"
#include "core/GameManager.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

// Empty slots in the list are skipped without a message, and the remaining animators still get the
// value.
void SetAll(const std::vector<zv::Ref<zv::Animator>>& animators, const char* param, bool value) {
  for (const zv::Ref<zv::Animator>& a : animators) {
    if (a) a->SetBool(param, value);
  }
}

}  // namespace

// The `call` text serves only the error message. Callers test the result and use it at once rather
// than keeping the pointer.
Player_refrence* Assign_player_refrences::Controller(const char* call) const {
  Player_refrence* c = Player_refrence::Instance().Get();
  if (!c)
    zv::log::Error(std::string(call) + " on " + name() + ": no grading controller in the level");
  return c;
}

void Assign_player_refrences::Enable_righthandpaper(bool check) {
  if (auto* c = Controller("Enable_righthandpaper")) c->Enablerighthandpaper(check);
}

void Assign_player_refrences::Enable_lefthandpaper(bool check) {
  if (auto* c = Controller("Enable_lefthandpaper")) c->Enablerlefthandpaper(check);
}

void Assign_player_refrences::Enable_Action_button(bool check) {
  if (auto* c = Controller("Enable_Action_button")) c->Enable_Action_button(check);
}

// The controller flips the briefing, writes the text and schedules its own closing, so no second
// call is needed to end it.
void Assign_player_refrences::Showbriefe_msg(const std::string& msg) {
  if (auto* c = Controller("Showbriefe_msg")) c->Show_msg(msg);
}

// This only raises the flag; no operation here lowers "paper" again.
void Assign_player_refrences::Startpaper() {
  SetAll(students, "paper", true);
}

// Opens the panel at the controller's current index; the counts of right answers and mistakes are
// not reset.
void Assign_player_refrences::Statgrading() {
  if (auto* c = Controller("Statgrading")) c->Start_grading();
}

void Assign_player_refrences::playerEnable(bool check) {
  if (auto* c = Controller("playerEnable")) c->Enableplayer(check);
}

void Assign_player_refrences::Enablecontrole(bool check) {
  if (auto* c = Controller("Enablecontrole")) c->enablecontroles(check);
}

void Assign_player_refrences::isawarded(bool check) {
  SetAll(award, "clap", check);
}

void Assign_player_refrences::Analytics(const std::string& str) {
  if (zv::Ref<GameManager> gm = GameManager::Instance()) {
    gm->GoogleAnalytic(str);
  } else {
    zv::log::Error("Analytics on " + name() + ": no GameManager");
  }
}

void Assign_player_refrences::PlayerPosition(zv::Transform* t) {
  if (zv::Ref<GameManager> gm = GameManager::Instance()) {
    gm->SetPlayerPosition(t);
  } else {
    zv::log::Error("PlayerPosition on " + name() + ": no GameManager");
  }
}

// A missing HUD and a HUD whose Objectives reference is unset end in the same error.
void Assign_player_refrences::Objective(bool state) {
  zv::Ref<UIManager> hud = UIManager::Instance();
  if (hud && hud->Objectives) {
    hud->Objectives->SetActive(state);
  } else {
    zv::log::Error("Objective on " + name() + ": no objectives block on the level HUD");
  }
}

// Operations are found by these strings, so changing one breaks the scene data that names it, even
// if the method keeps its name.
ZV_REGISTER_COMPONENT(
    Assign_player_refrences, "Assign_player_refrences",
    field("students", &Assign_player_refrences::students),
    field("award", &Assign_player_refrences::award),
    operation("Enable_righthandpaper", &Assign_player_refrences::Enable_righthandpaper),
    operation("Enable_lefthandpaper", &Assign_player_refrences::Enable_lefthandpaper),
    operation("Enable_Action_button", &Assign_player_refrences::Enable_Action_button),
    operation("Showbriefe_msg", &Assign_player_refrences::Showbriefe_msg),
    operation("Startpaper", &Assign_player_refrences::Startpaper),
    operation("Statgrading", &Assign_player_refrences::Statgrading),
    operation("playerEnable", &Assign_player_refrences::playerEnable),
    operation("Enablecontrole", &Assign_player_refrences::Enablecontrole),
    operation("isawarded", &Assign_player_refrences::isawarded),
    operation("Analytics", &Assign_player_refrences::Analytics),
    operation("PlayerPosition", &Assign_player_refrences::PlayerPosition),
    operation("Objective", &Assign_player_refrences::Objective));

}  // namespace game
