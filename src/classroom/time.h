#pragma once
// The classroom countdown clock. Minutes and seconds are shared by every countdown and survive a
// scene load, so a countdown switched on without fresh values carries on from the last one. When
// it runs out it opens the mission-failed panel once and then stays at 00:00.

#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {
class Text;
}

namespace game {

class time : public zv::Behaviour {
 public:
  // The registered countdown; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<time> Instance();

  static float min;  // minutes left
  static float sec;  // seconds left within the minute

  zv::Ref<zv::Text> time_txt;
  bool gameover = false;  // this countdown has run out

  void setmin(float a);
  void setsec(float b);

  // The clock as shown: minutes and seconds rounded to whole numbers, two digits at least.
  [[nodiscard]] static std::string Display(float minutes, float seconds);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void RunOut();

  static zv::Ref<time> instance_;
};

}  // namespace game
