/*
 * Makes the level index and activity reference of a table row known to reflection.
 */
#include "level/ActivityData.h"

#include "level/Activity.h"
#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_RECORD(ActivityData, "ActivityData", field("LevelIndex", &ActivityData::LevelIndex),
                   field("m_Activity", &ActivityData::m_Activity));

}  // namespace game
