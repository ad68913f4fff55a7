#pragma once
// The outfit selection: the teacher model with five categories of items (dresses, hair styles,
// shoes, necklaces, earrings). Tapping an item puts it on at once; item 0 and bought items become
// the saved choice, priced items not yet bought show their price and an unlock button and are
// bought with coins. Also a tab (panel and camera) per category, the coin balance with a rewarded
// coin bonus, the way on to the next scene, and dissolve fades for the model's materials.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace zv {
class AsyncOperation;
class MeshRenderer;
class Text;
}  // namespace zv

namespace game {

class Cahracter_selection : public zv::Behaviour {
 public:
  using Items = std::vector<zv::Ref<zv::GameObject>>;

  Items Dress, Hair, shoes, Neckless, Earring;  // the items of each category on the model
  Items Selection_panel;                        // one panel per category tab
  Items Cameras;                                // one camera per category tab
  int Dress_value = 0, hair_value = 0, shoes_value = 0, Neckless_value = 0, Earring_value = 0;
  zv::Ref<zv::GameObject> D_button, H_button, N_button, E_button, S_button;  // unlock buttons
  zv::Ref<zv::GameObject> Loading;
  zv::Ref<zv::GameObject> buttonclick_sound, background_sound;
  zv::Ref<zv::GameObject> price_background;  // the price tag
  zv::Ref<zv::Text> price;                   // the price of the item on display
  zv::Ref<zv::Text> info;                    // the shortage message
  zv::Ref<zv::Text> coin_text;
  zv::Ref<zv::Text> Adloadtext, LoadingText;
  zv::Ref<zv::GameObject> TutorialPanel;
  zv::Ref<zv::GameObject> NotEnoughPanel;
  std::shared_ptr<zv::AsyncOperation> Operation;
  float dissolveOut_val_in = 0;  // progress shared by the running dissolve-in fades
  float dissolveOut_out = 0;     // progress shared by the running dissolve-out fades

  // A category tab: clears the price tag and message, hides the unlock buttons, shows panel
  // `value` only.
  void Select_panel(int value);
  // Leaves camera `value` the only active one.
  void SetCamera(int value);
  // An item button: puts item `value` of the category on.
  void Select_Dress(int value);
  void Select_Hair(int value);
  void Select_Shoes(int value);
  void Select_Neckless(int value);
  void Select_Earrings(int value);
  // An unlock button: buys the item on display with coins.
  void DressUnlock();
  void Hairunlock();
  void ShoesUnlock();
  void NecklessUnlock();
  void EarringUnlock();
  // Shows the overlay and loads `name` in place of this scene.
  void Start_Game(const std::string& name);
  // The slower way on, which the shipped scene's buttons do not use: the main menu's loading
  // sequence (overlay and ad line, 2.5 real seconds, interstitial, loading line, one second,
  // asynchronous load) for the scene named like the object that carries this controller.
  void LoadingScene();
  // Applies "sound" to the volume and the two sound players.
  void sound();
  // Asks the ad façade for a rewarded ad.
  void Rewarded_Adds();
  // The coin bonus: 500 more coins, shown at once.
  void Addcash();
  // An interstitial through the ad façade; a failure writes "No Ads".
  void Ads();
  // The store's rating page, through the ad façade.
  void RateUs();
  // A screen to analytics; a failure writes "Nothing Found".
  void GoogleAnalytic(const std::string& str);

  // Dissolve fades of a renderer's material ("_DissolvePower"): the in-fades run it from 0 to
  // just above 1 and share dissolveOut_val_in, the out-fades from 1 to 0 and share
  // dissolveOut_out, 1.5 per second of game time.
  void DissolveIn_Hair(zv::MeshRenderer* target);
  void DissolveIn_Hair1(zv::MeshRenderer* target);
  void DissolveIn_Hair2(zv::MeshRenderer* target);
  void DissolveIn_Hair3(zv::MeshRenderer* target);
  void DissolveIn_Hair4(zv::MeshRenderer* target);
  void DissolveOut_Hair(zv::MeshRenderer* target);
  void DissolveOut_Hair1(zv::MeshRenderer* target);
  void DissolveOut_Hair2(zv::MeshRenderer* target);
  void DissolveOut_Hair3(zv::MeshRenderer* target);
  void DissolveOut_Hair4(zv::MeshRenderer* target);

 protected:
  void Start() override;

 private:
  zv::Routine DissolveIn(zv::Ref<zv::MeshRenderer> target);
  zv::Routine DissolveOut(zv::Ref<zv::MeshRenderer> target);
};

}  // namespace game
