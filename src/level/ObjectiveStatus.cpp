/*
 * Registers the objective record's four fields with reflection under their own names, the link to
 * the HUD row included; there is no logic here.
 */
#include "level/ObjectiveStatus.h"

#include "level/ObjectiveUI.h"
#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_RECORD(ObjectiveStatus, "ObjectiveStatus",
                   field("m_ObjectiveID", &ObjectiveStatus::m_ObjectiveID),
                   field("m_Objective", &ObjectiveStatus::m_Objective),
                   field("StatusComplete", &ObjectiveStatus::StatusComplete),
                   field("m_ObjectiveUI", &ObjectiveStatus::m_ObjectiveUI));

}  // namespace game
