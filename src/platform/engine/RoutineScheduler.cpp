#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <type_traits>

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
  return s.Start(RoutineScheduler::OwnerOf(parent), std::move(child)).id;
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

Component* RoutineScheduler::OwnerOf(Routine::Handle h) {
  // The wait a routine's promise points at is the first member of its entry.
  static_assert(std::is_standard_layout_v<Entry> && offsetof(Entry, wait) == 0);
  const Entry& e = *reinterpret_cast<const Entry*>(h.promise().wait);
  return static_cast<Component*>(Object::Lookup(e.ownerIndex, e.ownerGeneration));
}

RoutineScheduler::~RoutineScheduler() {
  // By index: a dying routine's locals may still stop or start routines.
  const Hold hold(*this);
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].wait.stopped = true;
    if (entries_[i].handle) std::exchange(entries_[i].handle, nullptr).destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const size_t at = entries_.size();
  const Entry* before = entries_.data();
  Entry& e = entries_.emplace_back();
  const uint64_t id = nextId_++;
  ids_.push_back(id);
  e.handle = h;
  if (owner) {
    e.ownerIndex = owner->HandleIndex();
    e.ownerGeneration = owner->HandleGeneration();
  }
  h.promise().time = time_;
  // The array moved as it grew: every routine's wait is somewhere else now.
  Rebind(entries_.data() == before ? at : 0);
  const Hold hold(*this);
  Resume(at, time_->frame);
  return RoutineHandle{id};
}

void RoutineScheduler::Rebind(size_t first) {
  for (size_t i = first; i < entries_.size(); ++i) {
    if (entries_[i].handle) entries_[i].handle.promise().wait = &entries_[i].wait;
  }
}

// Inlined into the frame's pass, which calls it once per routine due.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(size_t at, uint64_t frame) {
  ZV_ASSERT(holds_ > 0);
  // By index: the routine may start others, which grows the array.
  const Routine::Handle h = entries_[at].handle;
  // Any wait it begins now begins in this frame, and is a frame's unless its awaiter says else.
  entries_[at].wait.frame = static_cast<uint32_t>(frame);
  entries_[at].wait.kind = WaitKind::Frame;
  entries_[at].wait.running = true;
  h.resume();
  entries_[at].wait.running = false;
  if (entries_[at].wait.stopped || h.done()) Finish(at);
}

void RoutineScheduler::Finish(size_t at) {
  Entry& e = entries_[at];
  e.wait.stopped = true;
  finished_ = true;
  if (e.handle && !e.wait.running) {
    // Destroying the frame runs its locals' destructors, which may stop or start other routines.
    const Hold hold(*this);
    std::exchange(e.handle, nullptr).destroy();
  }
  if (holds_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (const size_t at = IndexOf(handle.id); at != npos && !entries_[at].wait.stopped) Finish(at);
}

void RoutineScheduler::StopAll(const Component* owner) {
  if (entries_.empty()) return;
  const Hold hold(*this);
  // Compared by handle, so an owner that is gone and one that took its place never match.
  const uint32_t index = owner ? owner->HandleIndex() : 0;
  const uint32_t generation = owner ? owner->HandleGeneration() : 0;
  // Only the routines there were: one started by a dying routine's locals is not this call's.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (e.wait.stopped) continue;
    if (!owner || (e.ownerIndex == index && e.ownerGeneration == generation)) Finish(i);
  }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  const size_t at = IndexOf(id);
  return at != npos && !entries_[at].wait.stopped;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const Entry& e) { return !e.wait.stopped; }));
}

size_t RoutineScheduler::IndexOf(uint64_t id) const {
  if (id == 0) return npos;
  // Ids grow in the table's order, so a binary search finds one.
  auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
  return it != ids_.end() && *it == id ? static_cast<size_t>(it - ids_.begin()) : npos;
}

void RoutineScheduler::Tick() {
  ResumeDue();
  MakeDueCalls(time_->gameTime);
}

bool RoutineScheduler::Due(const detail::Wait& w) const {
  switch (w.kind) {
    case WaitKind::Frame:
      return true;
    case WaitKind::GameSeconds:
      return Reached(time_->gameTime, w.target);
    case WaitKind::RealSeconds:
      return Reached(time_->realTime, w.target);
    case WaitKind::Condition:
      return !w.condition || w.condition->holds(*w.condition);
    case WaitKind::Routine:
      return !IsRunning(w.routine);
  }
  return false;
}

bool RoutineScheduler::CheckWait(size_t at) {
  // A condition is the routine's own code and lives in its frame; it may stop the routine (or
  // destroy its owner), so the frame stays until the check has returned.
  entries_[at].wait.running = true;
  const bool due = Due(entries_[at].wait);
  entries_[at].wait.running = false;
  if (entries_[at].wait.stopped) {
    Finish(at);
    return false;
  }
  return due;
}

namespace {
constexpr size_t kFramesAhead = 8;
}  // namespace

void RoutineScheduler::ResumeDue() {
  if (entries_.empty()) return;
  const Hold hold(*this);
  const uint64_t frame = time_->frame;
  const auto stamp = static_cast<uint32_t>(frame);
  // Routines started during this pass were already run to their first wait.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // The pass is bound by fetching each coroutine frame; ask for the ones a few routines ahead
    // while this one runs.
    if (i + kFramesAhead < n) __builtin_prefetch(entries_[i + kFramesAhead].handle.address());
    const Entry& e = entries_[i];
    if (e.wait.stopped || e.wait.running || e.wait.frame == stamp) continue;
    // The owner's handle was taken from a live component (or is none, slot 0, which never lives).
    if (!Object::Alive(e.ownerIndex, e.ownerGeneration)) [[unlikely]] {
      Finish(i);
      continue;
    }
    // Most routines wait a frame at a time: that case asks nothing more.
    if (e.wait.kind != WaitKind::Frame && !CheckWait(i)) continue;
    Resume(i, frame);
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
  // In place and in order; the survivors from the first gap on are told where they went.
  const auto gone = [](const Entry& e) { return e.wait.stopped && !e.handle; };
  const size_t first =
      static_cast<size_t>(std::find_if(entries_.begin(), entries_.end(), gone) - entries_.begin());
  size_t out = first;
  for (size_t i = first; i < entries_.size(); ++i) {
    if (gone(entries_[i])) continue;
    entries_[out] = entries_[i];
    ids_[out++] = ids_[i];
  }
  entries_.resize(out);
  ids_.resize(out);
  Rebind(first);
}

}  // namespace zv
