#pragma once
// A glow clip: its template of values (what the author wrote), copied into a new behaviour for
// every play. In the editor it could loop, extrapolate, clip in, change speed and blend.

#include "level/StandardMaterialEmissionBehaviour.h"
#include "platform/sequencer/ClipAsset.h"

namespace game {

class StandardMaterialEmissionClip : public zv::BasicClip<StandardMaterialEmissionBehaviour> {};

}  // namespace game
