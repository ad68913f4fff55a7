/*
 * Runs the outfit screen from five Category tables, so that one Select and one Buy serve all kinds
 * of items. Start copies the saved choices from the settings into the value fields and shows them.
 * Select puts an item on, records it in its value field, and saves it only if it is owned; Buy
 * then works on whatever that field holds. Ownership, saved choices and the coin balance live in
 * the settings store and are read afresh on each call. The dissolve fades are separate coroutines
 * that step a shared counter once a frame.
 */
#include "frontend/Cahracter_selection.h"

#include <array>
#include <span>

#include "ads/AddsCalling.h"
#include "frontend/FrontEnd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using Self = Cahracter_selection;

struct PricedItem {
  int item;
  int price;
  const char* unlockKey;  // holds `item` once it is bought, 0 before
};

// One outfit category: where its items and display value live, its settings, prices and texts.
struct Category {
  // Pointers to members rather than to objects: the tables are constants shared by all instances,
  // and `self.*c.items` picks the list of the instance at hand.
  Self::Items Self::*items;
  int Self::*value;
  const char* savedKey;  // the saved choice
  const char* freeKey;   // never written: reads 0, so item 0 counts as owned
  std::span<const PricedItem> priced;
  zv::Ref<zv::GameObject> Self::*unlockButton;
  const char* shortMessage;
};

// The item numbers are positions in the category's list on the model and start at 1, because 0 is
// the free item and also what an unlock key reads before the purchase.
constexpr std::array<PricedItem, 3> kDressPrices = {
    {{1, 500, "dress1_abs"}, {2, 1000, "dress2_abs"}, {3, 1500, "dress3_abs"}}};
constexpr std::array<PricedItem, 3> kHairPrices = {
    {{1, 100, "Hair1_abs"}, {2, 300, "Hair2_abs"}, {3, 500, "Hair3_abs"}}};
constexpr std::array<PricedItem, 3> kShoesPrices = {
    {{1, 500, "shoes1_abs"}, {2, 1000, "shoes2_abs"}, {3, 1500, "shoes3_abs"}}};
constexpr std::array<PricedItem, 1> kNecklacePrices = {{{1, 500, "Neckless1_abs"}}};
constexpr std::array<PricedItem, 1> kEarringPrices = {{{1, 500, "Earring1_abs"}}};

// The initializers are positional, so their order must follow the fields of Category. The price
// span only views its array, which is why the arrays are constants at namespace scope.
const Category kDress{&Self::Dress,
                      &Self::Dress_value,
                      "Dress",
                      "dress_abs",
                      kDressPrices,
                      &Self::D_button,
                      "Get more cash to unlock this dress"};
const Category kHair{&Self::Hair,
                     &Self::hair_value,
                     "Hair",
                     "Hair_abs",
                     kHairPrices,
                     &Self::H_button,
                     "Get more cash to unlock this Hair"};
const Category kShoes{&Self::shoes,
                      &Self::shoes_value,
                      "Shoes",
                      "shoes_abs",
                      kShoesPrices,
                      &Self::S_button,
                      "Get more cash to unlock this Shoe"};
const Category kNecklace{&Self::Neckless,
                         &Self::Neckless_value,
                         "Neckless",
                         "Neckless_abs",
                         kNecklacePrices,
                         &Self::N_button,
                         "Get more cash to unlock this Neckless"};
const Category kEarring{&Self::Earring,
                        &Self::Earring_value,
                        "Earring",
                        "Earring_abs",
                        kEarringPrices,
                        &Self::E_button,
                        "Get more cash to unlock this Earring"};

// Shows item `value` of the list and hides the others; with `journal`, each one says so.
void ShowOnly(const Self::Items& items, int value, bool journal) {
  // Unset entries are skipped but keep their position, so the numbers of the items after them do
  // not shift.
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    const bool on = static_cast<int>(i) == value;
    items[i]->SetActive(on);
    if (journal) zv::log::Info((on ? "Selected" : "Deselected") + items[i]->name);
  }
  // Checked after the loop: a value outside the list has by then hidden every item that is set.
  // For a list of 4 the valid values are 0 to 3; an empty list always warns.
  if (value < 0 || static_cast<size_t>(value) >= items.size()) {
    zv::log::Warning("Cahracter_selection: no item " + std::to_string(value) + " in a list of " +
                     std::to_string(items.size()));
  }
}

void SetText(const zv::Ref<zv::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Tries an item on whether or not it is owned. The price tag, message and unlock button are
// cleared first, so nothing from the item shown before remains when the new one needs no price.
void Select(Self& self, const Category& c, int value) {
  FrontEnd::Show(self.price_background, false);
  SetText(self.info, "");
  SetText(self.price, "");
  FrontEnd::Show(self.*c.unlockButton, false);
  // Set before ownership is looked at, since Buy reads this field to learn which item to sell. The
  // saved choice stays as it was for an unowned item, so the next Start shows the last owned one
  // again.
  self.*c.value = value;
  ShowOnly(self.*c.items, value, false);
  if (value == zv::Prefs::GetInt(c.freeKey)) zv::Prefs::SetInt(c.savedKey, value);
  for (const PricedItem& p : c.priced) {
    // A bought item's key holds its own number: once dress 2 is bought, "dress2_abs" is 2 and
    // choosing 2 saves it. Before that the key reads 0, so choosing 2 falls through to the price
    // of 1000. Value 0 also matches the keys of unbought items, which merely saves 0 again.
    if (value == zv::Prefs::GetInt(p.unlockKey)) {
      zv::Prefs::SetInt(c.savedKey, value);
    } else if (value == p.item) {
      FrontEnd::Show(self.price_background, true);
      SetText(self.price, std::to_string(p.price));
      FrontEnd::Show(self.*c.unlockButton, true);
    }
  }
}

// Sells the item on display. Item 0, or an item already owned, passes no row of the price list,
// and then only the coin label is written again.
void Buy(Self& self, const Category& c) {
  const int value = self.*c.value;
  for (const PricedItem& p : c.priced) {
    // An item already bought is never charged for again.
    if (value != p.item || zv::Prefs::GetInt(p.unlockKey) == p.item) continue;
    const int coins = zv::Prefs::GetInt("coin");
    // An exact balance is enough. With 1200 coins, dress 2 leaves 200 coins and sets both
    // "dress2_abs" and "Dress" to 2; with 900 no setting changes and the shortage message appears.
    if (coins >= p.price) {
      zv::Prefs::SetInt("coin", coins - p.price);
      zv::Prefs::SetInt(p.unlockKey, p.item);
      // The item is already on the model, so buying it also makes it the saved choice without
      // another tap.
      zv::Prefs::SetInt(c.savedKey, p.item);
      SetText(self.price, "");
      FrontEnd::Show(self.*c.unlockButton, false);
      FrontEnd::Show(self.price_background, false);
    } else {
      FrontEnd::Show(self.info, true);
      FrontEnd::Show(self.NotEnoughPanel, true);
      SetText(self.info, c.shortMessage);
    }
  }
  FrontEnd::Write(self.coin_text, zv::Prefs::GetInt("coin"));
}

// The target and its material are checked on every write, so a fade without either still runs its
// counter to the end and simply draws nothing.
void WriteDissolve(const zv::Ref<zv::MeshRenderer>& target, float value) {
  if (!target) return;
  if (zv::Material* material = target->material()) material->SetFloat("_DissolvePower", value);
}

// Counter units per second: a full fade takes about 1 / 1.5 = 0.67 seconds.
constexpr float kDissolveSpeed = 1.5f;

}  // namespace

// The value fields are filled from the settings before the loop shows them, which overrides
// whatever numbers the scene gave them. Ownership is not looked up here; the saved numbers are
// taken as they are.
void Cahracter_selection::Start() {
  FrontEnd::ShowTutorial(TutorialPanel);
  sound();
  Dress_value = zv::Prefs::GetInt("Dress");
  hair_value = zv::Prefs::GetInt("Hair");
  shoes_value = zv::Prefs::GetInt("Shoes");
  Neckless_value = zv::Prefs::GetInt("Neckless");
  Earring_value = zv::Prefs::GetInt("Earring");
  FrontEnd::Write(coin_text, zv::Prefs::GetInt("coin"));
  // This is the one place that asks ShowOnly for its journal, so the log lists the state of each
  // item once at the start and not on every tap.
  for (const Category* c : {&kHair, &kDress, &kShoes, &kNecklace, &kEarring}) {
    ShowOnly(this->*c->items, this->*c->value, true);
  }
  GoogleAnalytic("In Character Selection");
}

// Leaves the value fields and the items on the model alone, so an item being tried on stays on
// when the player changes tabs.
void Cahracter_selection::Select_panel(int value) {
  FrontEnd::Show(price_background, false);
  SetText(price, "");
  SetText(info, "");
  // All five are hidden because Select hides only its own category's button, and the one left
  // showing may belong to the tab being left.
  for (const auto& button : {D_button, H_button, N_button, E_button, S_button}) {
    FrontEnd::Show(button, false);
  }
  ShowOnly(Selection_panel, value, false);
}

// A number outside the list leaves none of the listed cameras active, with a warning in the log.
void Cahracter_selection::SetCamera(int value) {
  ShowOnly(Cameras, value, false);
}

// The selection and unlock methods are thin wrappers that bind one category each, giving every
// button an operation of its own to be registered by name below.
void Cahracter_selection::Select_Dress(int value) {
  Select(*this, kDress, value);
}
void Cahracter_selection::Select_Hair(int value) {
  Select(*this, kHair, value);
}
void Cahracter_selection::Select_Shoes(int value) {
  Select(*this, kShoes, value);
}
void Cahracter_selection::Select_Neckless(int value) {
  Select(*this, kNecklace, value);
}
void Cahracter_selection::Select_Earrings(int value) {
  Select(*this, kEarring, value);
}

void Cahracter_selection::DressUnlock() {
  Buy(*this, kDress);
}
void Cahracter_selection::Hairunlock() {
  Buy(*this, kHair);
}
void Cahracter_selection::ShoesUnlock() {
  Buy(*this, kShoes);
}
void Cahracter_selection::NecklessUnlock() {
  Buy(*this, kNecklace);
}
void Cahracter_selection::EarringUnlock() {
  Buy(*this, kEarring);
}

// The overlay is switched on before the load is requested, so that it is already active when the
// scene change begins.
void Cahracter_selection::Start_Game(const std::string& name) {
  FrontEnd::Show(Loading, true);
  if (zv::SceneManager* scenes = zv::SceneManager::Get()) {
    scenes->LoadScene(name, zv::LoadSceneMode::Single);
  } else {
    zv::log::Error("Cahracter_selection: no scene manager to load " + name);
  }
}

// The scene name comes from this object's own name, so renaming the object changes which scene is
// requested. The routine is handed the address of the member Operation, not a copy, and that
// member has to outlive it.
void Cahracter_selection::LoadingScene() {
  FrontEnd::Show(Loading, true);
  StartRoutine(FrontEnd::LoadWithAd({Adloadtext, LoadingText, 2.5, /*realTime=*/true, "No Ads"},
                                    gameObject()->name, &Operation));
}

void Cahracter_selection::sound() {
  FrontEnd::ApplySound(buttonclick_sound, background_sound);
}

void Cahracter_selection::Rewarded_Adds() {
  // The outfit screen asks for the rewarded waterfall directly; it is the same request as the
  // façade's ShowRewardedAds.
  FrontEnd::OnAds([](AddsCalling& ads) { ads.AppLovinRewardedAds(); }, "Error in Rewarded Ads");
}

// The label is written from the stored balance, not from a separate sum: 250 coins become 750 in
// the settings and then on screen.
void Cahracter_selection::Addcash() {
  zv::Prefs::SetInt("coin", zv::Prefs::GetInt("coin") + 500);
  FrontEnd::Write(coin_text, zv::Prefs::GetInt("coin"));
}

void Cahracter_selection::Ads() {
  FrontEnd::Interstitial("No Ads");
}

void Cahracter_selection::RateUs() {
  FrontEnd::Rating("Rating page not available");
}

void Cahracter_selection::GoogleAnalytic(const std::string& str) {
  FrontEnd::Analytics(str);
}

// The target is taken by value because a coroutine keeps its parameters across frames; a reference
// could dangle after the first wait.
zv::Routine Cahracter_selection::DissolveIn(zv::Ref<zv::MeshRenderer> target) {
  dissolveOut_val_in = 0;
  WriteDissolve(target, 0);
  // The test comes before the step, so the last write lies just above 1 and the fade is sure to
  // reach its end. With frames of 0.1 seconds the steps are 0.15, and the seventh writes 1.05.
  while (dissolveOut_val_in <= 1) {
    dissolveOut_val_in += zv::Time::deltaTime() * kDissolveSpeed;
    WriteDissolve(target, dissolveOut_val_in);
    co_await zv::NextFrame();
  }
}

zv::Routine Cahracter_selection::DissolveOut(zv::Ref<zv::MeshRenderer> target) {
  dissolveOut_out = 1;
  WriteDissolve(target, 1);
  while (dissolveOut_out > 0) {
    dissolveOut_out -= zv::Time::deltaTime() * kDissolveSpeed;
    WriteDissolve(target, dissolveOut_out);
    co_await zv::NextFrame();
  }
}

// The five fades of each direction differ only in their names.
void Cahracter_selection::DissolveIn_Hair(zv::MeshRenderer* t) {
  // The counter is a member, not a local: an in-fade started while another runs sets it back to 0
  // for both, and each then adds its own step every frame.
  StartRoutine(DissolveIn(t));
}
void Cahracter_selection::DissolveIn_Hair1(zv::MeshRenderer* t) {
  StartRoutine(DissolveIn(t));
}
void Cahracter_selection::DissolveIn_Hair2(zv::MeshRenderer* t) {
  StartRoutine(DissolveIn(t));
}
void Cahracter_selection::DissolveIn_Hair3(zv::MeshRenderer* t) {
  StartRoutine(DissolveIn(t));
}
void Cahracter_selection::DissolveIn_Hair4(zv::MeshRenderer* t) {
  StartRoutine(DissolveIn(t));
}
// Out-fades count in dissolveOut_out, so one can run beside an in-fade, for instance to swap two
// hair styles, without either disturbing the other's progress.
void Cahracter_selection::DissolveOut_Hair(zv::MeshRenderer* t) {
  StartRoutine(DissolveOut(t));
}
void Cahracter_selection::DissolveOut_Hair1(zv::MeshRenderer* t) {
  StartRoutine(DissolveOut(t));
}
void Cahracter_selection::DissolveOut_Hair2(zv::MeshRenderer* t) {
  StartRoutine(DissolveOut(t));
}
void Cahracter_selection::DissolveOut_Hair3(zv::MeshRenderer* t) {
  StartRoutine(DissolveOut(t));
}
void Cahracter_selection::DissolveOut_Hair4(zv::MeshRenderer* t) {
  StartRoutine(DissolveOut(t));
}

// Ties the quoted names to members and methods. The strings do not follow a C++ rename, and some
// differ in case from the settings keys: the field is "shoes", the saved choice "Shoes". Operation
// is left out, being set only while a load runs.
ZV_REGISTER_COMPONENT(
    Cahracter_selection, "Cahracter_selection", field("Dress", &Self::Dress),
    field("Hair", &Self::Hair), field("shoes", &Self::shoes), field("Neckless", &Self::Neckless),
    field("Earring", &Self::Earring), field("Selection_panel", &Self::Selection_panel),
    field("Cameras", &Self::Cameras), field("Dress_value", &Self::Dress_value),
    field("hair_value", &Self::hair_value), field("shoes_value", &Self::shoes_value),
    field("Neckless_value", &Self::Neckless_value), field("Earring_value", &Self::Earring_value),
    field("D_button", &Self::D_button).Required(), field("H_button", &Self::H_button).Required(),
    field("N_button", &Self::N_button).Required(), field("E_button", &Self::E_button).Required(),
    field("S_button", &Self::S_button).Required(), field("Loading", &Self::Loading).Required(),
    field("buttonclick_sound", &Self::buttonclick_sound),
    field("background_sound", &Self::background_sound),
    field("price_background", &Self::price_background).Required(),
    field("price", &Self::price).Required(), field("info", &Self::info).Required(),
    field("coin_text", &Self::coin_text).Required(), field("Adloadtext", &Self::Adloadtext),
    field("LoadingText", &Self::LoadingText), field("TutorialPanel", &Self::TutorialPanel),
    field("NotEnoughPanel", &Self::NotEnoughPanel).Required(),
    field("dissolveOut_val_in", &Self::dissolveOut_val_in),
    field("dissolveOut_out", &Self::dissolveOut_out),
    operation("Select_panel", &Self::Select_panel), operation("SetCamera", &Self::SetCamera),
    operation("Select_Dress", &Self::Select_Dress), operation("Select_Hair", &Self::Select_Hair),
    operation("Select_Shoes", &Self::Select_Shoes),
    operation("Select_Neckless", &Self::Select_Neckless),
    operation("Select_Earrings", &Self::Select_Earrings),
    operation("DressUnlock", &Self::DressUnlock), operation("Hairunlock", &Self::Hairunlock),
    operation("ShoesUnlock", &Self::ShoesUnlock),
    operation("NecklessUnlock", &Self::NecklessUnlock),
    operation("EarringUnlock", &Self::EarringUnlock), operation("Start_Game", &Self::Start_Game),
    operation("LoadingScene", &Self::LoadingScene), operation("sound", &Self::sound),
    operation("Rewarded_Adds", &Self::Rewarded_Adds), operation("Addcash", &Self::Addcash),
    operation("Ads", &Self::Ads), operation("RateUs", &Self::RateUs),
    operation("GoogleAnalytic", &Self::GoogleAnalytic),
    operation("DissolveIn_Hair", &Self::DissolveIn_Hair),
    operation("DissolveIn_Hair1", &Self::DissolveIn_Hair1),
    operation("DissolveIn_Hair2", &Self::DissolveIn_Hair2),
    operation("DissolveIn_Hair3", &Self::DissolveIn_Hair3),
    operation("DissolveIn_Hair4", &Self::DissolveIn_Hair4),
    operation("DissolveOut_Hair", &Self::DissolveOut_Hair),
    operation("DissolveOut_Hair1", &Self::DissolveOut_Hair1),
    operation("DissolveOut_Hair2", &Self::DissolveOut_Hair2),
    operation("DissolveOut_Hair3", &Self::DissolveOut_Hair3),
    operation("DissolveOut_Hair4", &Self::DissolveOut_Hair4));

}  // namespace game
