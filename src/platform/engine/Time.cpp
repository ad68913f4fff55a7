/*
 * Answers every call from the TimeState of the current world, so a world must exist first.
 * World::Step advances the clocks; between steps their readings stand still.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace zv {

float Time::deltaTime() {
  const TimeState& t = World::Current().time();
  // Inside a fixed step the fixed length is returned, so the same movement code works in Update
  // and FixedUpdate.
  return static_cast<float>(t.inFixedStep ? t.fixedDelta : t.delta);
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(World::Current().time().unscaledDelta);
}
double Time::time() {
  return World::Current().time().gameTime;
}
double Time::unscaledTime() {
  return World::Current().time().realTime;
}
double Time::realtimeSinceStartup() {
  return World::Current().time().realTime;
}
float Time::timeScale() {
  return static_cast<float>(World::Current().time().timeScale);
}
void Time::SetTimeScale(float value) {
  // -1 becomes 0 and 250 becomes 100. This frame's delta is already worked out, so the new scale
  // shows from the next frame.
  World::Current().time().timeScale = std::clamp(static_cast<double>(value), 0.0, 100.0);
}
float Time::fixedDeltaTime() {
  return static_cast<float>(World::Current().time().fixedDelta);
}
int Time::targetFrameRate() {
  return World::Current().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
  World::Current().time().targetFrameRate = fps;
}
uint64_t Time::frameCount() {
  return World::Current().time().frame;
}

}  // namespace zv
