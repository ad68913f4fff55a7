#pragma once
// The level selection: one button per level, locked beyond the highest unlocked level
// ("Activity"), a rewarded-ad unlock of the first locked level, and the level's start through a
// loading overlay with an interstitial. Also the home of the run-wide current level index.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace zv {
class AsyncOperation;
class Text;
}  // namespace zv

namespace game {

class level_selection_script : public zv::Behaviour {
 public:
  // The current level index, counted from 0, for the whole run.
  static int level;

  std::vector<zv::Ref<zv::GameObject>> rewardbutton;  // the rewarded-unlock button of each level
  zv::Ref<zv::GameObject> LevelParent;                // child i carries the button of level i
  zv::Ref<zv::GameObject> background_sound;
  zv::Ref<zv::GameObject> button_click_sound;
  zv::Ref<zv::GameObject> TutorialPanel;
  std::shared_ptr<zv::AsyncOperation> operation;  // the running scene load
  zv::Ref<zv::GameObject> Loading;                // the loading overlay
  std::string next_scene;                         // the scene that plays the chosen level
  std::string previous_scene;                     // where back() returns to
  zv::Ref<zv::Text> loadingtext;
  zv::Ref<zv::Text> Adloadtext;

  // A level button: selects level i and plays it.
  void SetLevelIndex(int i);
  // Starts the level-loading sequence for next_scene.
  void Play();
  // The rewarded-unlock button's ad request through the ad façade; a failure writes "Error in
  // Rewarded Ads". The unlock is the button's other call and never waits for the ad.
  void Rewarded_Adds();
  // The reward of the rewarded-unlock button: opens the next level.
  void UNLOCK_BUTTON();
  // Opens every level.
  void unlock_all_levels();
  // Level button i can be pressed exactly when i is at most "Activity".
  void button_unlock();
  // Shows the rewarded-unlock button of the first locked level only.
  void rewarded_button_pos();
  // Shows the overlay and loads `str` 3 seconds later.
  void LoadScene(std::string str);
  // Shows the overlay and goes back to previous_scene 2 seconds later.
  void back();
  // Loads previous_scene at once.
  void backload();
  // Applies "sound" to the volume and the two sound players.
  void sound();
  // The store's rating page; a failure is ignored.
  void rateus();
  // An interstitial through the ad façade; a failure writes "Ads not working in Level Selection".
  void Ads();
  // A screen to analytics; a failure writes "Nothing Found".
  void GoogleAnalytic(const std::string& str);

 protected:
  void Start() override;

 private:
  zv::Routine LoadAfter(std::string scene, double seconds);
};

}  // namespace game
