/*
 * Runs the level selection from two pieces of state: the stored "Activity", the highest level
 * index that can be pressed, and the static `level`, the index chosen. A click on a level goes
 * through SetLevelIndex to Play, which leaves the ad and the load to FrontEnd::LoadWithAd.
 * Unlocking writes "Activity" first and then refreshes the buttons, which read it back from the
 * preferences.
 */
#include "frontend/level_selection_script.h"

#include "frontend/FrontEnd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

// Static, so the choice does not end with the component that made it; Start sets it back to 0
// whenever the selection opens.
int level_selection_script::level = 0;

void level_selection_script::Start() {
  FrontEnd::ShowTutorial(TutorialPanel);
  level = 0;
  sound();
  button_unlock();
  GoogleAnalytic("In Level Selection");
}

// The index is stored before Play so that it is in place when the next scene loads. It counts from
// 0, so the fourth level passes 3 and is reported as "Clicked On Level3".
void level_selection_script::SetLevelIndex(int i) {
  level = i;
  GoogleAnalytic("Clicked On Level" + std::to_string(i));
  Play();
}

void level_selection_script::Play() {
  FrontEnd::Show(Loading, true);
  // The routine writes the load into the `operation` member about three seconds from now: two
  // before the ad and one after it, in game time.
  StartRoutine(FrontEnd::LoadWithAd(
      {Adloadtext, loadingtext, 2, /*realTime=*/false, "Ads not working in Level Selection"},
      next_scene, &operation));
}

void level_selection_script::Rewarded_Adds() {
  FrontEnd::Rewarded("Error in Rewarded Ads");
}

void level_selection_script::UNLOCK_BUTTON() {
  const int unlocked = zv::Prefs::GetInt("Activity");
  if (unlocked >= 6) {
    zv::Prefs::SetInt("Activity", 5);
    return;
  }
  // With 2 stored, 3 is written: level button 3 becomes pressable and the rewarded button moves on
  // to level 4. The write has to come first, since both calls below read the stored value.
  zv::Prefs::SetInt("Activity", unlocked + 1);
  rewarded_button_pos();
  button_unlock();
}

void level_selection_script::unlock_all_levels() {
  // With 9 stored, buttons 0 to 9 pass the test in button_unlock. A rewarded button would then
  // show only for index 10, so a scene with ten levels shows none.
  zv::Prefs::SetInt("Activity", 9);
  rewarded_button_pos();
  button_unlock();
}

// The child's position under LevelParent is its level index, so reordering the children changes
// which levels are locked. A child without a Button is skipped but still uses up an index. With 0
// stored, only child 0 can be pressed.
void level_selection_script::button_unlock() {
  if (!LevelParent) return;
  zv::Transform* parent = LevelParent->transform();
  for (int i = 0; i < parent->childCount(); ++i) {
    zv::Button* button = parent->GetChild(i)->gameObject()->GetComponent<zv::Button>();
    if (button) button->interactable = i <= zv::Prefs::GetInt("Activity");
  }
}

// The first locked level is one past "Activity": with 2 stored, button 3 is shown and the others
// are hidden. On the last level no index matches, and all the rewarded buttons are hidden.
void level_selection_script::rewarded_button_pos() {
  if (!LevelParent) return;
  const int a = zv::Prefs::GetInt("Activity");
  const int levels = LevelParent->transform()->childCount();
  for (int i = 0; i < levels; ++i) {
    // Checked before indexing, as `rewardbutton` can be shorter than the list of levels. The loop
    // stops at the first gap, so one warning is written rather than one for each remaining level.
    if (static_cast<size_t>(i) >= rewardbutton.size()) {
      zv::log::Warning("level_selection_script: no rewarded-unlock button for level " +
                       std::to_string(i));
      break;
    }
    FrontEnd::Show(rewardbutton[i], i == a + 1);
  }
}

// Unlike Play, this path requests no ad and does not fill `operation`.
void level_selection_script::LoadScene(std::string str) {
  FrontEnd::Show(Loading, true);
  StartRoutine(LoadAfter(std::move(str), 3));
}

// The delayed call finds backload by name, so the string must change along with the method and its
// registered operation.
void level_selection_script::back() {
  Invoke("backload", 2);
  FrontEnd::Show(Loading, true);
}

void level_selection_script::backload() {
  if (zv::SceneManager* scenes = zv::SceneManager::Get()) {
    scenes->LoadScene(previous_scene, zv::LoadSceneMode::Single);
  }
}

// `scene` is held by value because LoadScene's own string is gone long before the wait ends.
zv::Routine level_selection_script::LoadAfter(std::string scene, double seconds) {
  co_await zv::Seconds(seconds);
  if (zv::SceneManager* scenes = zv::SceneManager::Get()) {
    scenes->LoadScene(scene, zv::LoadSceneMode::Single);
  }
}

void level_selection_script::sound() {
  FrontEnd::ApplySound(button_click_sound, background_sound);
}

void level_selection_script::rateus() {
  // A rating page that does not open is no reason to bother the player.
  FrontEnd::Rating("");
}

void level_selection_script::Ads() {
  FrontEnd::Interstitial("Ads not working in Level Selection");
}

void level_selection_script::GoogleAnalytic(const std::string& str) {
  FrontEnd::Analytics(str);
}

ZV_REGISTER_STATIC("level_selection_script.level", &level_selection_script::level);

ZV_REGISTER_COMPONENT(level_selection_script, "level_selection_script",
                      field("rewardbutton", &level_selection_script::rewardbutton),
                      field("LevelParent", &level_selection_script::LevelParent).Required(),
                      field("background_sound", &level_selection_script::background_sound),
                      field("button_click_sound", &level_selection_script::button_click_sound),
                      field("TutorialPanel", &level_selection_script::TutorialPanel),
                      field("Loading", &level_selection_script::Loading).Required(),
                      field("next_scene", &level_selection_script::next_scene).Required(),
                      field("previous_scene", &level_selection_script::previous_scene).Required(),
                      field("loadingtext", &level_selection_script::loadingtext).Required(),
                      field("Adloadtext", &level_selection_script::Adloadtext).Required(),
                      operation("SetLevelIndex", &level_selection_script::SetLevelIndex),
                      operation("Play", &level_selection_script::Play),
                      operation("Rewarded_Adds", &level_selection_script::Rewarded_Adds),
                      operation("UNLOCK_BUTTON", &level_selection_script::UNLOCK_BUTTON),
                      operation("unlock_all_levels", &level_selection_script::unlock_all_levels),
                      operation("button_unlock", &level_selection_script::button_unlock),
                      operation("rewarded_button_pos",
                                &level_selection_script::rewarded_button_pos),
                      operation("LoadScene", &level_selection_script::LoadScene),
                      operation("back", &level_selection_script::back),
                      operation("backload", &level_selection_script::backload),
                      operation("sound", &level_selection_script::sound),
                      operation("rateus", &level_selection_script::rateus),
                      operation("Ads", &level_selection_script::Ads),
                      operation("GoogleAnalytic", &level_selection_script::GoogleAnalytic));

}  // namespace game
