/*
 * Passes a behaviour's routines and timed calls to the world's routines, with the behaviour as
 * their owner so that they can be stopped or cancelled through it later. Names are looked up in
 * the Registry first; one that is not found logs a warning and starts nothing.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registry.h"

namespace zv {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!gameObject()->activeInHierarchy()) {
    // At exit, objects switched off by the teardown may still ask; nothing would run it anyway.
    if (world().tearingDown()) return {};
    log::Warning("Routine couldn't be started because the object '" + gameObject()->Path() +
                 "' is inactive");
    return {};
  }
  return world().routines().Start(this, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view routineName) {
  const TypeInfo* t = Registry::Get().TypeOf(*this);
  const RoutineInfo* r = t ? t->FindRoutine(routineName) : nullptr;
  if (!r) {
    log::Warning("Routine '" + std::string(routineName) + "' is not a routine of " + TypeName() +
                 " on '" + gameObject()->Path() + "'");
    return {};
  }
  // `start` gets a pointer cast by the type that owns the routine, or by the object's own type
  // when no owner is set.
  return StartRoutine(r->start((r->owner ? r->owner : t)->cast(this)));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  world().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  world().routines().StopAll(this);
}

void Behaviour::Invoke(std::string_view opName, double seconds) {
  InvokeRepeating(opName, seconds, 0);
}

void Behaviour::InvokeRepeating(std::string_view opName, double seconds, double repeatRate) {
  const OperationInfo* op = Registry::Get().FindOperation(*this, opName);
  // Operations that take an argument are refused, as a timed call has none to give.
  if (!op || op->param != ArgKind::None) {
    log::Warning("Trying to Invoke method: " + TypeName() + "." + std::string(opName) +
                 " couldn't be called.");
    return;
  }
  // The due time is absolute: 3 seconds asked for at game time 12 gives 15.
  world().routines().ScheduleCall(this, std::string(opName), world().time().gameTime + seconds,
                                  repeatRate);
}

void Behaviour::CancelInvoke() {
  world().routines().CancelCalls(this, "");
}

void Behaviour::CancelInvoke(std::string_view opName) {
  // An empty name cancels nothing here.
  if (!opName.empty()) world().routines().CancelCalls(this, opName);
}

bool Behaviour::IsInvoking(std::string_view opName) const {
  return world().routines().IsCalling(this, opName);
}

}  // namespace zv
