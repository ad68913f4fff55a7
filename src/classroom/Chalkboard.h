#pragma once
// The classroom's board. What is written on it is the Text on its object; the level that is
// being played writes its lesson there when it starts (see LessonTopic), so each lesson has its
// own board.

#include <string>

#include "platform/engine/Behaviour.h"

namespace game {

class Chalkboard : public zv::Behaviour {
 public:
  // The board of the loaded classroom; when none is stored, the first active one.
  [[nodiscard]] static zv::Ref<Chalkboard> Instance();

  // Wipes the board and writes `text` (lines break at "\n").
  void Write(std::string text);

 protected:
  void Awake() override;

 private:
  static zv::Ref<Chalkboard> instance_;
};

}  // namespace game
