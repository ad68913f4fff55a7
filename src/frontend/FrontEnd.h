#pragma once
// What the front-end scenes (main menu, level selection, outfit selection) share: showing and
// hiding the objects their fields name, the sound setting, the guarded calls into the ad façade
// and analytics, and the loading sequence with its interstitial.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace zv {
class AsyncOperation;
class GameObject;
class Text;
}  // namespace zv

namespace game {

class AddsCalling;

class FrontEnd {
 public:
  // Shows or hides an object a scene field names; an unset field is skipped.
  static void Show(const zv::Ref<zv::GameObject>& object, bool active);
  // Shows or hides the object that carries a text.
  static void Show(const zv::Ref<zv::Text>& text, bool active);
  // Writes `value` in decimal into a text, when it is set.
  static void Write(const zv::Ref<zv::Text>& text, int value);
  // Reads "sound" (1 = muted): sets the global volume to 0 or 1 and shows the two sound players
  // only while sound is on. Returns whether sound is muted.
  static bool ApplySound(const zv::Ref<zv::GameObject>& clickSound,
                         const zv::Ref<zv::GameObject>& music);
  // Shows the tutorial panel until a level has been entered once ("FirstTime" 0).
  static void ShowTutorial(const zv::Ref<zv::GameObject>& panel);
  // One request on the ad façade; a missing façade or any failure writes `failure` as an error
  // line, or nothing when `failure` is empty.
  static void OnAds(const std::function<void(AddsCalling&)>& request, const std::string& failure);
  // An interstitial through the ad façade; any failure writes `failure` as an error line.
  static void Interstitial(const std::string& failure);
  // A rewarded ad through the ad façade; any failure writes `failure` as an error line.
  static void Rewarded(const std::string& failure);
  // The store's rating page through the ad façade; as OnAds for failures.
  static void Rating(const std::string& failure);
  // This game's store page through the ad façade; any failure writes `failure` as an error line.
  static void StorePage(const std::string& failure);
  // A screen to analytics; any failure writes "Nothing Found".
  static void Analytics(const std::string& screen);

  // How a loading sequence waits and what it shows.
  struct Loading {
    zv::Ref<zv::Text> adLine;       // the line announcing the ad, shown first
    zv::Ref<zv::Text> loadingLine;  // the loading line, shown after the ad
    double adWait = 2;              // seconds from the start to the ad request
    bool realTime = false;          // waits in real time (not stopped by pausing)
    std::string interstitialFailure;
  };
  // The ad line, the wait, the interstitial, the loading line, one second, then an asynchronous
  // load of `scene` as the single scene, kept in `*operation` until it is done.
  static zv::Routine LoadWithAd(Loading loading, std::string scene,
                                std::shared_ptr<zv::AsyncOperation>* operation);
};

}  // namespace game
