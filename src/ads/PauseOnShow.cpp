/*
 * Pauses audio and slows game time while the object is enabled, keeping the earlier time scale in
 * currentTimeScale between the two calls.
 */
#include "ads/PauseOnShow.h"

#include "platform/audio/AudioService.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace game {

void PauseOnShow::OnEnable() {
  zv::AudioService::Of(world()).SetPaused(true);
  // Saved before the scale is overwritten, or closing would restore 0.0001.
  currentTimeScale = zv::Time::timeScale();
  zv::Time::SetTimeScale(kPausedScale);
}

void PauseOnShow::OnDisable() {
  zv::AudioService::Of(world()).SetPaused(false);
  zv::Time::SetTimeScale(currentTimeScale);
}

ZV_REGISTER_COMPONENT(PauseOnShow, "PauseOnShow",
                      field("currentTimeScale", &PauseOnShow::currentTimeScale));

}  // namespace game
