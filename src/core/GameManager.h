#pragma once
// The level's hub, one per controller scene: initialises the level's managers in one pass, ticks
// its subscribers every frame, knows the player, and offers guarded calls into the ad and
// analytics services.

#include <string>

#include "core/MulticastCallback.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
}

namespace game {

class PlayerControl;

class GameManager : public zv::Behaviour {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<GameManager> Instance();

  MulticastCallback m_InitAllBehavior;  // the initialise list, run once on the first frame
  MulticastCallback m_TickUpdate;       // the per-frame list
  MulticastCallback m_FixedTickUpdate;  // the per-physics-step list
  zv::Ref<zv::Animator> Player;         // the player character's animation controller
  zv::Ref<PlayerControl> Controller;    // the player's input, found on its object at initialisation

  // Frame rate 60, finds the player's input component, runs every queued Init in order.
  void InitAllBehavior();
  // Switches the player's input on or off.
  void SetControlls(bool value);
  // The player takes `t`'s world position and rotation at once.
  void SetPlayerPosition(zv::Transform* t);
  // Sets the global time scale (for scene bindings).
  void TimeScale(float time);
  // Asks the ad façade for an interstitial; a failure is logged and goes no further.
  void Ads();
  // Asks the ad façade for a rewarded ad; a failure is logged and goes no further.
  void RewardedAds();
  // Reports a screen to analytics; on failure the text is written to the log instead.
  void GoogleAnalytic(const std::string& str);

  // For the managers that join the initialise pass: adds `init` to GameManager.Instance's list.
  static void JoinInitialisePass(const MulticastCallback::Entry& init, const std::string& who);
  // For the tick subscribers: adds or removes a per-frame entry on GameManager.Instance.
  static void AddTick(const MulticastCallback::Entry& tick, const std::string& who);
  static void RemoveTick(const MulticastCallback::Entry& tick);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  static zv::Ref<GameManager> instance_;
};

}  // namespace game
