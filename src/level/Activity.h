#pragma once
// One level's task in the controller scene: where the player starts, its reward, and the scene
// bindings run when it starts, completes and fails. It waits switched off until the
// ActivityManager picks it.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class UIManager;

class Activity : public zv::Behaviour {
 public:
  zv::Ref<zv::Transform> PlayerInitPosition;  // where the player is put at the start
  int Cash = 100;                             // reward value handed to the mission panel
  float OnInitDelayTimer = 0;                 // seconds of game time before OnInit
  zv::SceneEvent OnInit;
  zv::SceneEvent OnComplete;
  zv::SceneEvent OnFailed;
  zv::Ref<UIManager> UI;  // the level HUD, looked up at the start

  // Finds the HUD, places the player and reports the start.
  void Init();
  // Runs the start delay again, then OnInit.
  void OnActivityInit();
  // Completes the activity after `delay` seconds of game time.
  void ActivityComplete(float delay);
  // Shows the mission-complete panel, runs OnComplete and reports it.
  void ActivityComplete();
  // Shows the mission-failed panel, runs OnFailed and reports it.
  void ActivityFailed();
  // Ends the activity without an outcome (the level was skipped): its pending start and
  // completion are called off, and it can no longer complete or fail until it starts again.
  void End();
  // Ended since it last started: completing or failing it does nothing (with a warning).
  [[nodiscard]] bool HasEnded() const { return ended_; }

  // Content check: an activity on an object switched off in scene data never starts.
  void CheckContent(zv::ReadContext& ctx, const std::string& path) const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  zv::Routine StartDelay();
  zv::Routine CompleteAfter(float delay);
  // True, after a warning, when the activity was ended.
  [[nodiscard]] bool AlreadyEnded(const char* what) const;

  bool ended_ = false;
};

}  // namespace game
