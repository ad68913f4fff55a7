/*
 * Keeps the menu in step with the preferences: "coin" holds the balance, "assign" marks the
 * starting grant as given and "sound" holds the mute setting. Methods that change a setting store
 * it first and then refresh the screen from the stored value, so the two agree. Play hands over to
 * FrontEnd::LoadWithAd, while the ad, rating and store buttons forward to FrontEnd with their own
 * failure texts.
 */
#include "frontend/main_menu.h"

#include "frontend/FrontEnd.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/SystemServices.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace game {

void main_menu::Start() {
  FrontEnd::ShowTutorial(TutorialPanel);
  sound();
  // "assign" makes the grant happen once. Without it, each return to the menu would set the
  // balance back to 500, whatever the player had earned or spent.
  if (zv::Prefs::GetInt("assign") == 0) {
    zv::Prefs::SetInt("coin", 500);
    zv::Prefs::SetInt("assign", 1);
  }
  FrontEnd::Write(coin_text, zv::Prefs::GetInt("coin"));
  GoogleAnalytic("In MainMenu");
}

void main_menu::Play() {
  FrontEnd::Show(loading, true);
  // The ad is requested after 2.5 seconds and the load starts about one second later. Both waits
  // use real time, so a paused game clock does not hold them up.
  StartRoutine(FrontEnd::LoadWithAd({Adloadtext, LoadingText, 2.5, /*realTime=*/true, "No Ads"},
                                    scene_name, &Operation));
}

void main_menu::sound_off() {
  zv::Prefs::SetInt("sound", 1);
  sound();
}

void main_menu::sound_on() {
  zv::Prefs::SetInt("sound", 0);
  sound();
}

// Called at Start and after each switch, so the buttons follow the stored value and need no state
// of their own. With 1 stored, the volume is 0, both players are hidden and only on_button shows.
void main_menu::sound() {
  const bool muted = FrontEnd::ApplySound(buttonclick_sound, background_sound);
  FrontEnd::Show(off_button, !muted);
  FrontEnd::Show(on_button, muted);
}

void main_menu::rate_us() {
  FrontEnd::Rating("Rating page not available");
}

void main_menu::more_games() {
  FrontEnd::StorePage("Store page not available");
}

void main_menu::privacy_policy() {
  zv::SystemServices::OpenUrl(zv::PlatformSettings::Current().privacyPolicy);
}

void main_menu::exit() {
  zv::SystemServices::Quit();
}

void main_menu::Rewarded_Adds() {
  FrontEnd::Rewarded("Error in Rewarded Ads");
}

// Adds to the stored balance and displays what was stored: 500 becomes 1000.
void main_menu::Addcash() {
  zv::Prefs::SetInt("coin", zv::Prefs::GetInt("coin") + 500);
  FrontEnd::Write(coin_text, zv::Prefs::GetInt("coin"));
}

void main_menu::Ads() {
  FrontEnd::Interstitial("No Ads");
}

void main_menu::GoogleAnalytic(const std::string& str) {
  FrontEnd::Analytics(str);
}

ZV_REGISTER_COMPONENT(
    main_menu, "main_menu", field("loading", &main_menu::loading).Required(),
    field("off_button", &main_menu::off_button).Required(),
    field("on_button", &main_menu::on_button).Required(),
    field("buttonclick_sound", &main_menu::buttonclick_sound),
    field("background_sound", &main_menu::background_sound),
    field("scene_name", &main_menu::scene_name).Required(),
    field("coin_text", &main_menu::coin_text).Required(),
    field("Adloadtext", &main_menu::Adloadtext).Required(),
    field("LoadingText", &main_menu::LoadingText).Required(),
    field("TutorialPanel", &main_menu::TutorialPanel), operation("Play", &main_menu::Play),
    operation("sound_off", &main_menu::sound_off), operation("sound_on", &main_menu::sound_on),
    operation("sound", &main_menu::sound), operation("rate_us", &main_menu::rate_us),
    operation("more_games", &main_menu::more_games),
    operation("privacy_policy", &main_menu::privacy_policy), operation("exit", &main_menu::exit),
    operation("Rewarded_Adds", &main_menu::Rewarded_Adds),
    operation("Addcash", &main_menu::Addcash), operation("Ads", &main_menu::Ads),
    operation("GoogleAnalytic", &main_menu::GoogleAnalytic));

}  // namespace game
