#pragma once
// The level HUD: the mission-complete and mission-failed panels and the level reward, the short
// ad-loading waits before ads, pause, the fade of the on-screen controls while something else has
// the player's attention (focus mode), the sound setting, the level-navigation operations the
// panels' buttons call, and the loading screen through which a level is left.

#include <memory>
#include <string>

#include "core/IUpdateOptimizer.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class AsyncOperation;
class AudioSource;
class Button;
class CanvasGroup;
class Slider;
class Text;
}  // namespace zv

namespace game {

class GameManager;

class UIManager : public zv::Behaviour, public IUpdateOptimizer {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<UIManager> Instance();

  bool InitFromGameManager = true;
  zv::Ref<zv::Button> ActionButton;        // the context action button, hidden at Init
  zv::Ref<zv::CanvasGroup> ControlsGroup;  // the on-screen controls
  zv::Ref<zv::CanvasGroup> HUDIndicatorGroup;
  zv::Ref<zv::GameObject> Objectives;
  zv::Ref<zv::GameObject> MissionCompletePanel;
  zv::Ref<zv::GameObject> MissionFailedPanel;
  zv::Ref<zv::GameObject> Loading;
  zv::Ref<zv::Slider> LoadingSlider;
  zv::Ref<zv::Text> LoadingText;
  std::shared_ptr<zv::AsyncOperation> operation;  // the running scene load
  zv::Ref<GameManager> gameManager;               // set at Init
  bool isFocus = false;                           // something else has the player's attention
  zv::Ref<zv::GameObject> pause_panel;
  zv::Ref<zv::GameObject> button_click_sound;
  zv::Ref<zv::GameObject> background_sound;
  zv::Ref<zv::AudioSource> com;   // the mission-complete sound
  zv::Ref<zv::AudioSource> fail;  // the mission-failed sound
  zv::Ref<zv::GameObject> skipLevelBtn;
  zv::Ref<zv::GameObject> CompleteInnerPanel;  // the complete panel's buttons, after the ad wait
  zv::Ref<zv::Text> CompleteAdloadtext;        // the ad caption of the complete and failed panels
  zv::Ref<zv::Text> PauseAdLoadtext;           // the ad caption of the pause panel
  bool Skipped = false;                        // the level was completed through skiplevel

  // Takes the GameManager, starts the controls invisible and hides the action button.
  void Init();
  void AddUpdate() override;
  void RemoveUpdate() override;
  void TickUpdate() override;
  // Moves the HUD groups' alpha towards 0 in focus mode and 1 otherwise, 1 per second.
  void HudFader();
  // Focus mode on or off: the HUD fades and the player's input follows.
  void Focus(bool focus);
  // The same on the live instance; nothing without one.
  static void FocusMode(bool on);
  // Applies the "sound" setting: volume and the two sound objects.
  void sound();
  // Pays 500 coins, shows the complete panel and its ad wait, and takes focus.
  void MissionComplete(int Coins);
  // Shows the failed panel and its ad wait, and takes focus.
  void MissionFailed();
  // Skips the level: 500 coins, the next level unlocked, the complete panel with a rewarded ad.
  void skiplevel();
  // An interstitial through the ad façade; a failure logs "No Ads Found".
  void ShowAds();
  // Opens the store's rating page.
  void RateUs();
  // Pauses the game behind the pause panel and its ad wait.
  void pause();
  // Brings the level index back to the level just played.
  void Restart();
  // After the last level, picks level 1 or 2 to play next.
  void Next();
  // Leaves the level for the named scene through the loading screen.
  void LoadScene(std::string str);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  zv::Routine CompleteAd();
  zv::Routine FailedAd();
  zv::Routine PauseAd();
  zv::Routine LoadingRoutine(std::string sceneName);
  void SetSounds(bool active);
  // Adds to the "coin" balance, stopping at the largest value it can hold.
  static void AddCoins(int amount);

  static zv::Ref<UIManager> instance_;
};

}  // namespace game
