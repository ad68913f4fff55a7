#include "level/TimelineManager.h"

#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_COMPONENT(TimelineManager, "TimelineManager",
                      field("lasttimeline", &TimelineManager::lasttimeline),
                      field("isSkip", &TimelineManager::isSkip));

}  // namespace game
