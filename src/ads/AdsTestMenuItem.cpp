/*
 * Registers the marker component by name, without fields or operations.
 */
#include "ads/AdsTestMenuItem.h"

#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_COMPONENT(AdsTestMenuItem, "AdsTestMenuItem");

}  // namespace game
