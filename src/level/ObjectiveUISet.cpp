/*
 * Hands the set to the live manager and marks completion in its own records, redrawing a row where
 * one is linked. Without a manager, Set does nothing.
 */
#include "level/ObjectiveUISet.h"

#include "level/ObjectiveUI.h"
#include "level/ObjectiveUIManager.h"
#include "platform/reflect/Registration.h"

namespace game {

void ObjectiveUISet::Set() {
  if (zv::Ref<ObjectiveUIManager> m = ObjectiveUIManager::Instance()) m->SetObjectives(*this);
}

void ObjectiveUISet::ObjectiveStatusComplete(int ID) {
  for (ObjectiveStatus& o : ObjectiveToSet) {
    // The loop does not stop at the first match: with records numbered 1, 2, 2, an ID of 2
    // completes the last two.
    if (o.m_ObjectiveID != ID) continue;
    o.StatusComplete = true;
    // Without a row only the flag is kept; Init reads it when the row is made.
    if (o.m_ObjectiveUI) o.m_ObjectiveUI->Init(o);
  }
}

ZV_REGISTER_COMPONENT(ObjectiveUISet, "ObjectiveUISet",
                      field("OnObjectiveUpdate", &ObjectiveUISet::OnObjectiveUpdate),
                      field("ObjectiveToSet", &ObjectiveUISet::ObjectiveToSet),
                      operation("Set", &ObjectiveUISet::Set),
                      operation("ObjectiveStatusComplete",
                                &ObjectiveUISet::ObjectiveStatusComplete));

}  // namespace game
