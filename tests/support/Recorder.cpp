/*
 * Implements a component that turns lifecycle callbacks and operation calls into journal lines.
 * Each lifecycle callback counts or journals first and runs the test's hook last, so a hook finds
 * its own callback already recorded. The registrations at the end expose the fields, operations
 * and routine by name.
 */
#include "support/Recorder.h"

#include "platform/reflect/Registration.h"
#include "support/Journal.h"

namespace zvtest {

std::string Recorder::who() const {
  return Label.empty() ? name() : name() + ":" + Label;
}

Recorder* AttachRecorder(zv::GameObject* object, const std::function<void(Recorder&)>& setup) {
  auto r = std::make_unique<Recorder>();
  if (setup) setup(*r);
  // Has to be read before the move below, which leaves r null.
  Recorder* raw = r.get();  // dangling if its Awake destroys it; callers check with a Ref
  object->AddComponent(std::move(r));
  return raw;
}

void Recorder::Note(const std::string& what) const {
  Journal::Add(who() + "." + what);
}

void Recorder::Ping() {
  Note("Ping()");
}
void Recorder::SetCount(int v) {
  Count = v;
  Note("SetCount(" + std::to_string(v) + ")");
}
void Recorder::SetSpeed(float v) {
  Speed = v;
  Note("SetSpeed(" + zv::FormatReal(v) + ")");
}
void Recorder::SetLabel(std::string v) {
  // Noted before the assignment, so the entry carries the old label: on "Door" with Label "A",
  // SetLabel("B") journals "Door:A.SetLabel(B)" and later entries start with "Door:B". The move
  // also leaves v unusable for the note.
  Note("SetLabel(" + v + ")");
  Label = std::move(v);
}
void Recorder::SetFlag(bool v) {
  Flag = v;
  Note(std::string("SetFlag(") + (v ? "true" : "false") + ")");
}
void Recorder::SetTarget(zv::GameObject* o) {
  Target = o;
  Note("SetTarget(" + zv::FormatObject(o) + ")");
}

zv::Routine Recorder::Blink() {
  Note("Blink");
  co_await zv::NextFrame();
  Note("Blinked");
}

void Recorder::Awake() {
  Note("Awake");
  // Calling an empty std::function throws, hence the test before each hook.
  if (onAwake) onAwake(*this);
}
void Recorder::OnEnable() {
  Note("OnEnable");
  if (onEnable) onEnable(*this);
}
void Recorder::Start() {
  Note("Start");
  if (onStart) onStart(*this);
}
void Recorder::Update() {
  // Raised before the hook runs, so onUpdate sees 1 on the first tick.
  ++updates;
  if (journalTicks) Note("Update");
  if (onUpdate) onUpdate(*this);
}
void Recorder::LateUpdate() {
  ++lateUpdates;
  if (journalTicks) Note("LateUpdate");
  if (onLateUpdate) onLateUpdate(*this);
}
void Recorder::FixedUpdate() {
  ++fixedUpdates;
  if (journalFixed) Note("FixedUpdate");
  if (onFixedUpdate) onFixedUpdate(*this);
}
void Recorder::OnDisable() {
  Note("OnDisable");
  if (onDisable) onDisable(*this);
}
void Recorder::OnDestroy() {
  Note("OnDestroy");
  if (onDestroy) onDestroy(*this);
}

}  // namespace zvtest

using zvtest::Recorder;
ZV_REGISTER_ENUM(zvtest::RecorderMode, "TestRecorderMode", {"Quiet", zvtest::RecorderMode::Quiet},
                 {"Loud", zvtest::RecorderMode::Loud});
// These strings are what scene data and events use to reach the members, as the button tests do
// with "TestRecorder" and "Ping". Renaming a string breaks such data, while a renamed C++ member
// only has to be followed here.
ZV_REGISTER_COMPONENT(Recorder, "TestRecorder", field("Count", &Recorder::Count),
                      field("Speed", &Recorder::Speed), field("Label", &Recorder::Label),
                      field("Flag", &Recorder::Flag), field("Offset", &Recorder::Offset),
                      field("Mode", &Recorder::Mode), field("Numbers", &Recorder::Numbers),
                      field("Target", &Recorder::Target), field("Peer", &Recorder::Peer),
                      field("OnFire", &Recorder::OnFire), operation("Ping", &Recorder::Ping),
                      operation("SetCount", &Recorder::SetCount),
                      operation("SetSpeed", &Recorder::SetSpeed),
                      operation("SetLabel", &Recorder::SetLabel),
                      operation("SetFlag", &Recorder::SetFlag),
                      operation("SetTarget", &Recorder::SetTarget),
                      operation("Fire", &Recorder::Fire), routine("Blink", &Recorder::Blink));
