#pragma once
// The classroom's relay for cut-scene signals, animation events and buttons: it forwards to the
// level's grading controller, drives the students' animation controllers (papers held up,
// applause), and reaches the game manager and the level HUD.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
class Transform;
}  // namespace zv

namespace game {

class Player_refrence;

class Assign_player_refrences : public zv::Behaviour {
 public:
  std::vector<zv::Ref<zv::Animator>> students;  // hand in papers
  std::vector<zv::Ref<zv::Animator>> award;     // applaud at an award

  void Enable_righthandpaper(bool check);
  void Enable_lefthandpaper(bool check);
  void Enable_Action_button(bool check);
  void Showbriefe_msg(const std::string& msg);
  // Every student holds up the paper, in list order.
  void Startpaper();
  void Statgrading();
  void playerEnable(bool check);
  void Enablecontrole(bool check);
  // The applauding students start or stop clapping.
  void isawarded(bool check);
  void Analytics(const std::string& str);
  void PlayerPosition(zv::Transform* t);
  void Objective(bool state);

 private:
  // The level's controller, or nullptr with an error naming the call that needed it.
  [[nodiscard]] Player_refrence* Controller(const char* call) const;
};

}  // namespace game
