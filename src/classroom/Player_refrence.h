#pragma once
// The classroom's grading controller and holder of its user-interface references: the teacher
// grades the collected papers one by one on the grading panel. A correct choice shows the tick
// and moves to the next paper half a second later; a wrong one shows the cross and the same
// paper stays. Every paper graded correctly completes the activity; the second wrong choice fails
// it. One controller per level scene.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
class Camera;
class Text;
}  // namespace zv

namespace game {

class Player_refrence : public zv::Behaviour {
 public:
  // The level's controller; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<Player_refrence> Instance();

  std::vector<zv::Ref<zv::GameObject>> papers;  // in grading order
  std::vector<int> answers;                     // the correct choice for each paper
  int index = 0;                                // the paper being graded
  int mistakes = 0;
  int TotalText = 0;             // correct choices so far
  zv::Ref<zv::Animator> briefe;  // the briefing box, bool parameter "show"
  zv::Ref<zv::Text> briefe_txt;
  zv::Ref<zv::Text> mistake_text;
  zv::Ref<zv::Text> Total_Text;
  bool show = false;  // the briefing box's last commanded state
  zv::Ref<zv::GameObject> lefthand_paper;
  zv::Ref<zv::GameObject> right_handpaper;
  zv::Ref<zv::GameObject> action_button;
  zv::Ref<zv::GameObject> false_image;
  zv::Ref<zv::GameObject> true_image;
  zv::Ref<zv::GameObject> grade_panel;
  zv::Ref<zv::GameObject> contoles;
  zv::Ref<zv::Camera> cam;  // turns screen touches into rays
  zv::Ref<zv::GameObject> player;
  zv::Ref<zv::GameObject> award;
  bool IsComplete = false;  // the grading is decided; later choices are ignored
  zv::Ref<zv::GameObject> TutorialPanel;

  // How long the briefing box stays open after a message.
  static constexpr double kBriefingSeconds = 4.0;

  void Enableplayer(bool check);
  // Flips the briefing box and writes the message; an open box closes by itself after a while.
  void Show_msg(const std::string& msg);
  void End();
  void brife_button_click();
  // Closes the briefing box if it is still open.
  void end_show();
  void Enablerighthandpaper(bool check);
  void Enablerlefthandpaper(bool check);
  void Enable_Action_button(bool check);
  void enablecontroles(bool check);
  void enablaward(bool check);
  void Start_grading();
  // Shows the paper being graded and hides every other one.
  void nextpaper();
  // Judges the choice button `numb` against the paper being graded.
  void Correctselection(int numb);
  [[nodiscard]] zv::Camera* camera() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ToggleBriefing();
  zv::Routine Passed();
  zv::Routine NextAfterTick();
  zv::Routine Failed();
  zv::Routine HideCross();

  static zv::Ref<Player_refrence> instance_;
};

}  // namespace game
