/*
 * Both SetObjectives overloads run Begin at once, which clears the old rows and raises the
 * indicator, and then start Replace, which waits, lowers the indicator and has AddRows build the
 * new rows. Update runs beside this and fades the list by UIManager's focus flag.
 */
#include "level/ObjectiveUIManager.h"

#include "core/InstanceLookup.h"
#include "level/ObjectiveUI.h"
#include "level/ObjectiveUISet.h"
#include "level/UIManager.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/CanvasGroup.h"

namespace game {
zv::Ref<ObjectiveUIManager> ObjectiveUIManager::instance_;

zv::Ref<ObjectiveUIManager> ObjectiveUIManager::Instance() {
  return StoredOrFound(instance_);
}

void ObjectiveUIManager::Awake() {
  StoreIfNone(instance_, this);
}

void ObjectiveUIManager::Start() {
  if (ObjectiveUpdatedObject) ObjectiveUpdatedObject->SetActive(false);
}

void ObjectiveUIManager::Update() {
  if (!ObjectGroup) return;
  zv::Ref<UIManager> ui = UIManager::Instance();
  const float target = ui && ui->isFocus ? 0.0f : 1.0f;
  // Alpha moves by 2 per second: a full fade takes 0.5 s, and a 0.02 s frame moves it by 0.04.
  ObjectGroup->SetAlpha(
      zv::MoveTowards(ObjectGroup->alpha(), target, 2.0f * zv::Time::deltaTime()));
}

void ObjectiveUIManager::SetObjectives(const std::vector<ObjectiveStatus>& objectives,
                                       const zv::SceneEvent& OnObjectiveUpdate) {
  Begin(OnObjectiveUpdate);
  StartRoutine(Replace(nullptr, objectives));
}

void ObjectiveUIManager::SetObjectives(ObjectiveUISet& set) {
  Begin(set.OnObjectiveUpdate);
  StartRoutine(Replace(&set, {}));
}

void ObjectiveUIManager::Begin(const zv::SceneEvent& onUpdate) {
  // Listeners are invoked before the old rows are destroyed and CurrentObjective is cleared.
  onUpdate.Invoke();
  for (const zv::Ref<ObjectiveUI>& row : CurrentObjective) {
    if (row) world().Destroy(row->gameObject());
  }
  CurrentObjective.clear();
  if (ObjectiveUpdatedObject) ObjectiveUpdatedObject->SetActive(true);
  isUpdateding = true;
  UIManager::FocusMode(true);
}

// Both parameters are taken by value because the routine outlives the call that started it; a
// reference to the caller's list could dangle during the wait.
zv::Routine ObjectiveUIManager::Replace(zv::Ref<ObjectiveUISet> set,
                                        std::vector<ObjectiveStatus> copy) {
  // Noted before the wait: afterwards an empty `set` could mean either a set that went away or a
  // plain list.
  const bool fromSet = static_cast<bool>(set);
  co_await zv::Seconds(ObjectiveUpdateTime);
  if (ObjectiveUpdatedObject) ObjectiveUpdatedObject->SetActive(false);
  UIManager::FocusMode(false);
  isUpdateding = false;
  if (fromSet && !set) co_return;  // the set went away while the indicator was up
  // The set's records are read only now, so objectives completed during the wait get rows already
  // marked done.
  AddRows(fromSet ? set->ObjectiveToSet : copy);
}

void ObjectiveUIManager::AddRows(std::vector<ObjectiveStatus>& objectives) {
  // Without a template or a container the list stays empty, though the indicator has run its
  // course.
  if (!m_ObjectiUIPrefab || !ObjectiveContainer) return;
  for (ObjectiveStatus& o : objectives) {
    ObjectiveUI* row = zv::Instantiate(*m_ObjectiUIPrefab, ObjectiveContainer->transform());
    if (!row) continue;
    row->gameObject()->SetActive(true);  // the template itself may be kept hidden
    row->Init(o);
    // Written into the caller's record: for a set, this is the link ObjectiveStatusComplete uses
    // to refresh the row.
    o.m_ObjectiveUI = row;
    CurrentObjective.emplace_back(row);
  }
}

ZV_REGISTER_COMPONENT(ObjectiveUIManager, "ObjectiveUIManager",
                      field("ObjectiveUpdateTime", &ObjectiveUIManager::ObjectiveUpdateTime),
                      field("m_ObjectiUIPrefab", &ObjectiveUIManager::m_ObjectiUIPrefab),
                      field("ObjectiveContainer", &ObjectiveUIManager::ObjectiveContainer),
                      field("ObjectGroup", &ObjectiveUIManager::ObjectGroup),
                      field("ObjectiveUpdatedObject", &ObjectiveUIManager::ObjectiveUpdatedObject),
                      field("isUpdateding", &ObjectiveUIManager::isUpdateding),
                      field("CurrentObjective", &ObjectiveUIManager::CurrentObjective));

}  // namespace game
