/*
 * Start goes through the five categories, and each category method only pairs one item list with
 * one saved key for Wear to apply. Nothing is cached, so calling a category method again picks up
 * a newly saved choice.
 */
#include "frontend/Player_Selection.h"

#include "platform/engine/GameObject.h"
#include "platform/reflect/Registration.h"
#include "platform/storage/Prefs.h"

namespace game {
namespace {

// Compares each item's position with the number under `key`. With 2 saved and four items, item 2
// is shown and 0, 1 and 3 are hidden; a number outside the list hides them all. An unset entry is
// skipped but still takes up its number.
void Wear(const Player_Selection::Items& items, const char* key) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]) items[i]->SetActive(static_cast<int>(i) == zv::Prefs::GetInt(key));
  }
}

}  // namespace

void Player_Selection::Start() {
  Dress();
  hair();
  Shoes();
  Neckless();
  Earings();
}

void Player_Selection::Dress() {
  Wear(dress, "Dress");
}
void Player_Selection::hair() {
  Wear(Hair, "Hair");
}
void Player_Selection::Shoes() {
  Wear(shoes, "Shoes");
}
void Player_Selection::Neckless() {
  Wear(neckless, "Neckless");
}
void Player_Selection::Earings() {
  Wear(earring, "Earring");
}

ZV_REGISTER_COMPONENT(
    Player_Selection, "Player_Selection", field("dress", &Player_Selection::dress),
    field("shoes", &Player_Selection::shoes), field("earring", &Player_Selection::earring),
    field("neckless", &Player_Selection::neckless), field("Hair", &Player_Selection::Hair),
    operation("Dress", &Player_Selection::Dress), operation("hair", &Player_Selection::hair),
    operation("Shoes", &Player_Selection::Shoes),
    operation("Neckless", &Player_Selection::Neckless),
    operation("Earings", &Player_Selection::Earings));

}  // namespace game
