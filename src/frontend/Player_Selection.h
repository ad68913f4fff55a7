#pragma once
// On the player character in a level: wears the outfit saved in the selection scene, showing in
// each item list only the item whose number is the saved choice.

#include <vector>

#include "platform/engine/Behaviour.h"

namespace game {

class Player_Selection : public zv::Behaviour {
 public:
  using Items = std::vector<zv::Ref<zv::GameObject>>;

  Items dress, shoes, earring, neckless, Hair;  // in the selection scene's order

  // Each applies one category's saved choice ("Dress", "Hair", "Shoes", "Neckless", "Earring").
  void Dress();
  void hair();
  void Shoes();
  void Neckless();
  void Earings();

 protected:
  void Start() override;
};

}  // namespace game
