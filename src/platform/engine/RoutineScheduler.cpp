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

bool RoutineRunning(uint64_t id) {
  return World::Current().routines().IsRunning(id);
}

uint64_t StartChild(Routine::Handle parent, Routine child) {
  RoutineScheduler& s = World::Current().routines();
  return s.Start(s.OwnerOf(parent.promise().slot), std::move(child)).id;
}

}  // namespace detail

// Keeps entries where they are while someone walks the table by index; the last one out drops
// the routines that ended meanwhile.
struct RoutineScheduler::Hold {
  RoutineScheduler& self;
  explicit Hold(RoutineScheduler& s) : self(s) { ++self.holds_; }
  ~Hold() {
    if (--self.holds_ == 0) self.Compact();
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};

RoutineScheduler::~RoutineScheduler() {
  // By index: a dying routine's locals may still stop or start routines.
  const Hold hold(*this);
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].stopped = true;
    if (entries_[i].handle) std::exchange(entries_[i].handle, nullptr).destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const size_t at = entries_.size();
  Entry& e = entries_.emplace_back();
  e.id = nextId_++;
  e.handle = h;
  e.owner = Ref<Component>(owner);
  waits_.emplace_back();
  table_.waits = waits_.data();
  h.promise().table = &table_;
  h.promise().slot = static_cast<uint32_t>(at);
  const uint64_t id = e.id;
  const Hold hold(*this);
  Resume(at);
  return RoutineHandle{id};
}

void RoutineScheduler::Resume(size_t at) {
  ZV_ASSERT(holds_ > 0);
  // By index: the routine may start others, which grows the table.
  const Routine::Handle h = entries_[at].handle;
  entries_[at].running = true;
  h.resume();
  entries_[at].running = false;
  if (entries_[at].stopped || h.done()) Finish(at);
}

void RoutineScheduler::Finish(size_t at) {
  Entry& e = entries_[at];
  e.stopped = true;
  finished_ = true;
  if (e.handle && !e.running) {
    // Destroying the frame runs its locals' destructors, which may stop or start other routines.
    const Hold hold(*this);
    std::exchange(e.handle, nullptr).destroy();
  }
  if (holds_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (const size_t at = IndexOf(handle.id); at != npos && !entries_[at].stopped) Finish(at);
}

void RoutineScheduler::StopAll(const Component* owner) {
  if (entries_.empty()) return;
  const Hold hold(*this);
  // Compared by handle, so an owner that is gone and one that took its place never match.
  const Ref<Component> key(const_cast<Component*>(owner));  // only its handle is read
  // Only the routines there were: one started by a dying routine's locals is not this call's.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (!e.stopped && (owner == nullptr || e.owner == key)) Finish(i);
  }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  const size_t at = IndexOf(id);
  return at != npos && !entries_[at].stopped;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

size_t RoutineScheduler::IndexOf(uint64_t id) const {
  if (id == 0) return npos;
  // Ids grow in the table's order, so a binary search finds one.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, uint64_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id ? static_cast<size_t>(it - entries_.begin()) : npos;
}

void RoutineScheduler::Tick() {
  ResumeDue();
  MakeDueCalls(table_.time->gameTime);
}

bool RoutineScheduler::Due(const detail::Wait& w) const {
  switch (w.kind) {
    case WaitKind::Frame:
      return true;
    case WaitKind::GameSeconds:
      return Reached(table_.time->gameTime, w.target);
    case WaitKind::RealSeconds:
      return Reached(table_.time->realTime, w.target);
    case WaitKind::Condition:
      return !w.check || w.check(w.condition);
    case WaitKind::Routine:
      return !IsRunning(w.routine);
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  if (entries_.empty()) return;
  const Hold hold(*this);
  const uint64_t frame = table_.time->frame;
  // Routines started during this pass were already run to their first wait.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (e.stopped || e.running || waits_[i].frame >= frame) continue;
    if (!e.owner) {
      Finish(i);
    } else if (Due(waits_[i]) && !entries_[i].stopped) {  // a condition may stop its routine
      Resume(i);
    }
  }
}

void RoutineScheduler::ScheduleCall(Component* owner, std::string name, double due, double repeat) {
  calls_.push_back(ScheduledCall{Ref<Component>(owner), owner, std::move(name), due, repeat});
}

void RoutineScheduler::CancelCalls(const Component* owner, std::string_view name) {
  if (!owner) return;
  for (auto& c : calls_) {
    if (c.key == owner && (name.empty() || c.name == name)) c.cancelled = callsCancelled_ = true;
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
    ScheduledCall& c = calls_[i];
    if (c.cancelled || !Reached(gameTime, c.due)) continue;
    Component* owner = c.owner.Get();
    // Looked up before the call, which may schedule more and so move the name.
    const OperationInfo* op = owner ? Registry::Get().FindOperation(*owner, c.name) : nullptr;
    if (owner && c.repeat > 0) {
      c.due += c.repeat;
    } else {
      c.cancelled = callsCancelled_ = true;
    }
    if (op) op->Invoke(*owner, Arg{});
  }
  if (callsCancelled_) {
    callsCancelled_ = false;
    std::erase_if(calls_, [](const ScheduledCall& c) { return c.cancelled; });
  }
}

void RoutineScheduler::Compact() {
  if (!finished_ || holds_ > 0) return;
  finished_ = false;
  // In place and in order; a survivor that moves tells its coroutine where its entry went.
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped && !e.handle) continue;
    if (out != i) {
      entries_[out] = e;
      waits_[out] = waits_[i];
      entries_[out].handle.promise().slot = static_cast<uint32_t>(out);
    }
    ++out;
  }
  entries_.resize(out);
  waits_.resize(out);
}

}  // namespace zv
