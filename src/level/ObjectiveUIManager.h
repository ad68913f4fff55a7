#pragma once
// The HUD's objectives list, one per controller scene. Each new set is announced by the
// objective-updated indicator, during which the HUD is in focus mode and the list is empty; then
// the set's rows appear under the container, copied from the row template. The list fades out in
// focus mode and back in after it, twice as fast as the HUD controls.

#include <vector>

#include "level/ObjectiveStatus.h"
#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {
class CanvasGroup;
}

namespace game {

class ObjectiveUI;
class ObjectiveUISet;

class ObjectiveUIManager : public zv::Behaviour {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<ObjectiveUIManager> Instance();

  float ObjectiveUpdateTime = 5.0f;                // seconds of game time the indicator stays up
  zv::Ref<ObjectiveUI> m_ObjectiUIPrefab;          // the row template
  zv::Ref<zv::GameObject> ObjectiveContainer;      // rows are created under it
  zv::Ref<zv::CanvasGroup> ObjectGroup;            // faded by focus mode; none: no fading
  zv::Ref<zv::GameObject> ObjectiveUpdatedObject;  // the objective-updated indicator
  bool isUpdateding = false;
  std::vector<zv::Ref<ObjectiveUI>> CurrentObjective;  // rows shown, in creation order

  // Replaces the list with these objectives (copies of them: rows made for them are not seen by
  // any set's records).
  void SetObjectives(const std::vector<ObjectiveStatus>& objectives,
                     const zv::SceneEvent& OnObjectiveUpdate);
  // Replaces the list with the set's own objectives, whose records learn their rows.
  void SetObjectives(ObjectiveUISet& set);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  zv::Routine Replace(zv::Ref<ObjectiveUISet> set, std::vector<ObjectiveStatus> copy);
  void Begin(const zv::SceneEvent& onUpdate);
  void AddRows(std::vector<ObjectiveStatus>& objectives);

  static zv::Ref<ObjectiveUIManager> instance_;
};

}  // namespace game
