#pragma once
// The main menu: the coin balance (with the one-time starting grant), sound on and off, the
// rate-us, more-games, privacy-policy and exit buttons, the rewarded coin bonus, and Play, which
// leads on through a loading overlay with an interstitial.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {
class AsyncOperation;
class Text;
}  // namespace zv

namespace game {

class main_menu : public zv::Behaviour {
 public:
  zv::Ref<zv::GameObject> loading;     // the loading overlay
  zv::Ref<zv::GameObject> off_button;  // turns sound off; shown while sound is on
  zv::Ref<zv::GameObject> on_button;   // turns sound on; shown while sound is off
  zv::Ref<zv::GameObject> buttonclick_sound;
  zv::Ref<zv::GameObject> background_sound;
  std::string scene_name;  // the scene Play loads
  zv::Ref<zv::Text> coin_text;
  zv::Ref<zv::Text> Adloadtext;   // the overlay's line announcing the ad
  zv::Ref<zv::Text> LoadingText;  // the overlay's loading line
  zv::Ref<zv::GameObject> TutorialPanel;
  std::shared_ptr<zv::AsyncOperation> Operation;  // the running scene load

  // Starts the loading sequence for scene_name.
  void Play();
  // Stores 1 under "sound", then applies it.
  void sound_off();
  // Stores 0 under "sound", then applies it.
  void sound_on();
  // Applies "sound": volume, the two sound players and which sound button shows.
  void sound();
  // The store's rating page, through the ad façade.
  void rate_us();
  // The game's store page, through the ad façade.
  void more_games();
  // Opens the privacy-policy page (platform.json's "privacyPolicy") in the browser.
  void privacy_policy();
  // Quits the game.
  void exit();
  // Asks the ad façade for a rewarded ad.
  void Rewarded_Adds();
  // The coin bonus: 500 more coins, shown at once.
  void Addcash();
  // An interstitial through the ad façade; a failure writes "No Ads".
  void Ads();
  // A screen to analytics; a failure writes "Nothing Found".
  void GoogleAnalytic(const std::string& str);

 protected:
  void Start() override;
};

}  // namespace game
