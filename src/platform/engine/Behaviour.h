#pragma once
// Behaviour: a component with routines and scheduled calls. Routines belong to it: they end when it
// is destroyed or its object is deactivated (disabling the behaviour alone does not stop them).

#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace zv {

class Behaviour : public Component {
 public:
  // Runs the routine's body at once, up to its first wait. A routine cannot start on an inactive
  // object: that logs a warning and returns a handle that is already finished.
  RoutineHandle StartRoutine(Routine routine);
  // Starts a routine registered for this type by name; an unknown name logs a warning.
  RoutineHandle StartRoutine(std::string_view name);
  // Ends the routine (nothing happens for one that already ended).
  void StopRoutine(RoutineHandle handle);
  // Ends every routine of this behaviour.
  void StopAllRoutines();

  // Calls the registered no-argument operation `name` after `seconds` of game time (and then every
  // `repeatRate` seconds when above 0). An unknown name logs a warning and schedules nothing.
  void Invoke(std::string_view name, double seconds);
  void InvokeRepeating(std::string_view name, double seconds, double repeatRate);
  // Cancels every scheduled call of this behaviour.
  void CancelInvoke();
  // Cancels the scheduled calls of `name`.
  void CancelInvoke(std::string_view name);
  // Whether a call of `name` (of any name when empty) is scheduled.
  [[nodiscard]] bool IsInvoking(std::string_view name) const;
};

}  // namespace zv
