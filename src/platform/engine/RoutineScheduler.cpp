#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registry.h"

namespace zv {

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    log::Error("Routine stopped by an unknown exception");
  }
}

namespace detail {

void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition,
             uint64_t routine) {
  RoutineState* s = h.promise().state;
  ZV_ASSERT(s != nullptr);  // awaited inside a routine that was never started
  const TimeState& t = World::Current().time();
  s->wait = kind;
  s->waitFrame = t.frame;
  // Most waits have no condition: an empty one is not assigned over an empty one.
  if (condition || s->condition) s->condition = std::move(condition);
  s->waitOn = routine;
  if (kind == WaitKind::GameSeconds) s->target = t.gameTime + seconds;
  if (kind == WaitKind::RealSeconds) s->target = t.realTime + seconds;
}

bool RoutineRunning(uint64_t id) {
  return World::Current().routines().IsRunning(id);
}

uint64_t StartChild(Routine::Handle parent, Routine child) {
  RoutineState* s = parent.promise().state;
  return World::Current().routines().Start(s->owner.Get(), std::move(child)).id;
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states_) {
    if (s->handle) s->handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->handle = h;
  state->owner = Ref<Component>(owner);
  state->ownerKey = owner;
  h.promise().state = state.get();
  RoutineState& s = *state;
  states_.push_back(std::move(state));
  const uint64_t id = s.id;
  Resume(s);
  return RoutineHandle{id};
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.stopped || s.handle.done()) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  s.stopped = true;
  finished_ = true;
  if (s.handle && !s.running) {
    // Destroying the frame runs its locals' destructors, which may stop other routines.
    Routine::Handle h = std::exchange(s.handle, nullptr);
    h.destroy();
  }
  if (!ticking_) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineState* s = Find(handle.id); s && !s->stopped) Finish(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
  if (states_.empty()) return;
  std::vector<uint64_t> ids;
  for (const auto& s : states_) {
    if (!s->stopped && (owner == nullptr || s->ownerKey == owner)) ids.push_back(s->id);
  }
  for (uint64_t id : ids) Stop(RoutineHandle{id});
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  const RoutineState* s = Find(id);
  return s && !s->stopped;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->stopped; }));
}

RoutineState* RoutineScheduler::Find(uint64_t id) const {
  if (id == 0) return nullptr;
  // Ids grow with the vector's order, so a binary search finds one.
  auto it = std::lower_bound(states_.begin(), states_.end(), id,
                             [](const auto& s, uint64_t v) { return s->id < v; });
  return it != states_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Tick() {
  ResumeDue();
  MakeDueCalls(World::Current().time().gameTime);
}

void RoutineScheduler::ResumeDue() {
  if (states_.empty()) return;
  const TimeState& t = World::Current().time();
  const bool outer = !ticking_;
  ticking_ = true;
  // Routines started during this pass were already run to their first wait.
  const size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *states_[i];
    if (s.stopped || s.running || s.waitFrame >= t.frame) continue;
    if (!s.owner) {
      Finish(s);
      continue;
    }
    bool due = false;
    switch (s.wait) {
      case WaitKind::Frame:
        due = true;
        break;
      case WaitKind::GameSeconds:
        due = Reached(t.gameTime, s.target);
        break;
      case WaitKind::RealSeconds:
        due = Reached(t.realTime, s.target);
        break;
      case WaitKind::Condition:
        due = !s.condition || s.condition();
        break;
      case WaitKind::Routine:
        due = !IsRunning(s.waitOn);
        break;
    }
    if (due && !s.stopped) Resume(s);
  }
  if (outer) {
    ticking_ = false;
    Compact();
  }
}

void RoutineScheduler::ScheduleCall(Component* owner, std::string name, double due, double repeat) {
  calls_.push_back(ScheduledCall{Ref<Component>(owner), owner, std::move(name), due, repeat});
}

void RoutineScheduler::CancelCalls(const Component* owner, std::string_view name) {
  if (!owner) return;
  for (auto& c : calls_) {
    if (c.key == owner && (name.empty() || c.name == name)) c.cancelled = true;
  }
}

bool RoutineScheduler::IsCalling(const Component* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const ScheduledCall& c) {
    return !c.cancelled && c.key == owner && (name.empty() || c.name == name);
  });
}

void RoutineScheduler::MakeDueCalls(double gameTime) {
  if (calls_.empty()) return;
  // By index over the calls there were: one scheduled by a call waits for a later frame.
  const size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled || !Reached(gameTime, calls_[i].due)) continue;
    Component* owner = calls_[i].owner.Get();
    if (!owner) {
      calls_[i].cancelled = true;
      continue;
    }
    std::string name = calls_[i].name;
    if (calls_[i].repeat > 0) {
      calls_[i].due += calls_[i].repeat;
    } else {
      calls_[i].cancelled = true;
    }
    if (const OperationInfo* op = Registry::Get().FindOperation(*owner, name)) {
      op->Invoke(*owner, Arg{});
    }
  }
  std::erase_if(calls_, [](const ScheduledCall& c) { return c.cancelled; });
}

void RoutineScheduler::Compact() {
  if (!finished_) return;
  finished_ = false;
  std::erase_if(states_, [](const auto& s) { return s->stopped && !s->running && !s->handle; });
}

}  // namespace zv
