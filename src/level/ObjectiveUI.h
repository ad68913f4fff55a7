#pragma once
// One row of the HUD's objectives list: the objective's text and its completion mark (green when
// done, white otherwise).

#include "platform/engine/Behaviour.h"

namespace zv {
class Image;
class Text;
}  // namespace zv

namespace game {

struct ObjectiveStatus;

class ObjectiveUI : public zv::Behaviour {
 public:
  int ObjectiveID = 0;
  zv::Ref<zv::Text> m_ObjectTxt;
  zv::Ref<zv::Image> m_CompleteImage;

  // Fills the row from the record; the row's object takes the objective's text as its name.
  void Init(const ObjectiveStatus& value);
};

}  // namespace game
