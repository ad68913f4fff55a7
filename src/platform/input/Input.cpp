/*
 * Forwards static input calls to the current world's InputState. Queries go through Reading and
 * fall back to zero or false when it finds nothing, so they can be called before a world exists.
 * Setters go through Driving, which needs a current world. Values set here reach the queries only
 * after InputState has sampled them.
 */
#include "platform/input/Input.h"

#include "platform/engine/World.h"
#include "platform/input/InputState.h"

namespace zv {
namespace {

// The current world's input for reading; nullptr when there is none yet.
const InputState* Reading() {
  const World* world = World::TryCurrent();
  return world ? InputState::Find(*world) : nullptr;
}

// Returns a reference, so unlike Reading it leaves callers no null case to handle.
InputState& Driving() {
  return InputState::Of(World::Current());
}

}  // namespace

float Input::GetAxis(std::string_view name) {
  const InputState* s = Reading();
  return s ? s->Axis(name) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
  const InputState* s = Reading();
  return s ? s->AxisRaw(name) : 0.0f;
}

bool Input::GetButtonDown(std::string_view name) {
  const InputState* s = Reading();
  return s && s->ButtonDown(name);
}

// Fetches the state itself because Reading gives only const access and Driving needs a current
// world; without a world or state the call does nothing.
void Input::UseButtonDown(std::string_view name) {
  if (World* world = World::TryCurrent()) {
    if (InputState* s = world->GetSystem<InputState>()) s->UseButtonDown(name);
  }
}

bool Input::ButtonDownUsed(std::string_view name) {
  const InputState* s = Reading();
  return s && s->ButtonDownUsed(name);
}

bool Input::GetButton(std::string_view name) {
  const InputState* s = Reading();
  return s && s->Button(name);
}

bool Input::GetButtonUp(std::string_view name) {
  const InputState* s = Reading();
  return s && s->ButtonUp(name);
}

glm::vec2 Input::pointerPosition() {
  const InputState* s = Reading();
  return s ? s->PointerPosition() : glm::vec2(0.0f);
}

bool Input::GetPointerDown() {
  const InputState* s = Reading();
  return s && s->PointerDown();
}

bool Input::GetPointer() {
  const InputState* s = Reading();
  return s && s->Pointer();
}

bool Input::GetPointerUp() {
  const InputState* s = Reading();
  return s && s->PointerUp();
}

// Unlike the queries, the setters have no fallback value: a world must be current before any of
// them is called.
void Input::SetAxis(std::string_view name, float value) {
  Driving().SetAxis(name, value);
}

void Input::PressButton(std::string_view name) {
  Driving().PressButton(name);
}

void Input::SetButtonHeld(std::string_view name, bool held) {
  Driving().SetButtonHeld(name, held);
}

void Input::SetPointer(glm::vec2 position, bool down) {
  Driving().SetPointer(position, down);
}

void Input::SetPointerPosition(glm::vec2 position) {
  Driving().SetPointerPosition(position);
}

}  // namespace zv
