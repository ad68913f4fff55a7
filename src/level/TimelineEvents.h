#pragma once
// Sits on a cut-scene's object, which is active exactly while the cut-scene runs: its becoming
// enabled puts the game into cut-scene mode and its becoming disabled takes the game out again.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class TimelineHandler;

class TimelineEvents : public zv::Behaviour {
 public:
  bool SkipAble = false;                                  // offers the skip button
  zv::Ref<zv::GameObject> Cameras;                        // this cut-scene's cameras
  std::vector<zv::Ref<TimelineHandler>> OtherCharacters;  // the characters it animates
  zv::SceneEvent OnTimelineStart;
  zv::SceneEvent OnTimelineEnd;
  bool isLastTimeline = false;  // the level's final cut-scene

 protected:
  // The cut-scene starts.
  void OnEnable() override;
  // The cut-scene ends.
  void OnDisable() override;

 private:
  void Switch(bool start);
};

}  // namespace game
