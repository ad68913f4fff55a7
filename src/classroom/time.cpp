/*
 * Counts minutes and seconds down each frame, writes them to the text and fails the mission at
 * zero. The time is static, so it is shared by all countdown objects and can be set before one is
 * shown.
 */
#include "classroom/time.h"

#include <cmath>
#include <cstdio>

#include "core/InstanceLookup.h"
#include "level/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Halves round away from zero, so 59.5 still reads 60; a value a hair below zero on the last
// frame reads 00, never -00.
std::string TwoDigits(float v) {
  const long whole = std::lround(v);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02ld", whole < 0 ? 0L : whole);
  return buf;
}

}  // namespace

float time::min = 0;
float time::sec = 0;
zv::Ref<time> time::instance_;

zv::Ref<time> time::Instance() {
  return StoredOrFound(instance_);
}

void time::Awake() {
  StoreIfNone(instance_, this);
}

void time::setmin(float a) {
  min = a;
}

void time::setsec(float b) {
  sec = b;
}

std::string time::Display(float minutes, float seconds) {
  return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void time::Update() {
  sec -= zv::Time::deltaTime();
  if (time_txt) time_txt->text = Display(min, sec);
  if (sec > 0) return;
  // Borrows a minute: at min 2, once sec reaches zero or below, the count goes on from min 1 and
  // sec 60.
  if (min > 0) {
    min -= 1;
    sec = 60;
    return;
  }
  RunOut();
}

void time::RunOut() {
  min = 0;
  sec = 0;
  // Update comes back here every frame once the time is out; the flag keeps the failure, or the
  // error, to a single report.
  if (!gameover) {
    if (zv::Ref<UIManager> hud = UIManager::Instance()) {
      hud->MissionFailed();
    } else {
      zv::log::Error("Countdown " + name() + ": no UIManager to show the mission-failed panel");
    }
  }
  gameover = true;
}

ZV_REGISTER_COMPONENT(time, "time", field("time_txt", &time::time_txt),
                      field("gameover", &time::gameover), operation("setmin", &time::setmin),
                      operation("setsec", &time::setsec));

}  // namespace game
