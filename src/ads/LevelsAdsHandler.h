#pragma once
// On an item of the level list that carries its own promotion panel: the item leaves the list
// when created, so the list shows no gap, and takes its old place again once its panel has an
// app to show. It never leaves again.

#include "platform/engine/Behaviour.h"

namespace zv {
class ScrollRect;
}  // namespace zv

namespace game {

class CrossPromoController;

class LevelsAdsHandler : public zv::Behaviour {
 public:
  zv::Ref<zv::ScrollRect> m_ScrollRect;
  zv::Ref<CrossPromoController> m_ScrollViewAdd;
  int c = 0;  // the item's place among its siblings before it left the list

  // Whether the item has its place in the list again.
  [[nodiscard]] bool placed() const { return placed_; }

 protected:
  void Awake() override;

 private:
  zv::Routine Place();
  [[nodiscard]] bool WindowShows() const;

  bool placed_ = false;
};

}  // namespace game
