#pragma once
// RoutineScheduler: owns every running routine of a world and every call scheduled by name
// (Behaviour::Invoke), and once per frame resumes the routines whose wait is over, then makes the
// calls that are due.
//
// The routines sit in one array in the order they were started, two to a cache line: the
// coroutine, its owner's handle and its wait, which the awaiters write in place; their ids sit in
// an array of their own beside it. A frame's pass reads the array front to back and touches a
// coroutine frame only to resume it. Entries move when the array grows or ended routines are
// dropped (never during a pass); each coroutine is then told where its wait went.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace zv {

class Component;

class RoutineScheduler {
 public:
  // Reads the frame count and clocks from `time` (the world's).
  explicit RoutineScheduler(const TimeState& time) : time_(&time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Adopts the routine and runs it to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  // Ends the routine; its frame goes at once unless it is the one running.
  void Stop(RoutineHandle handle);
  // Ends every routine of `owner` (of every owner when nullptr).
  void StopAll(const Component* owner);
  // Whether the routine with this id has not ended.
  [[nodiscard]] bool IsRunning(uint64_t id) const;
  // Number of routines that have not ended.
  [[nodiscard]] size_t Count() const;

  // Calls `owner`'s operation `name` (one without argument) at game time `due`, then every
  // `repeat` seconds while repeat > 0. The name is looked up in the registry when the call is due.
  void ScheduleCall(Component* owner, std::string name, double due, double repeat);
  // Cancels `owner`'s scheduled calls of `name`, or all of them when the name is empty.
  void CancelCalls(const Component* owner, std::string_view name);
  [[nodiscard]] bool IsCalling(const Component* owner, std::string_view name) const;

  // Resumes every routine whose wait is over, then makes the calls that are due. Routines started
  // and calls scheduled during the pass wait for a later frame.
  void Tick();

  // The owner of a started routine, for a routine it awaits.
  [[nodiscard]] static Component* OwnerOf(Routine::Handle h);

 private:
  // One started routine: what it waits for (with the scheduler's flags), its coroutine and its
  // owner's handle.
  struct alignas(32) Entry {
    detail::Wait wait;
    Routine::Handle handle;  // null once its frame is gone
    uint32_t ownerIndex = 0;
    uint32_t ownerGeneration = 0;
  };
  static_assert(sizeof(Entry) == 32);

  struct ScheduledCall {
    Ref<Component> owner;
    const Component* key;  // identity for cancelling, valid while owner lives
    std::string name;
    double due;
    double repeat;
    bool cancelled = false;
  };

  // Nested resumes, passes and stop loops hold the table still while they walk it by index.
  struct Hold;

  void ResumeDue();
  [[nodiscard]] bool Due(const detail::Wait& w) const;
  // Whether the waiting routine at `at` is due; false when its check ended it.
  [[nodiscard]] bool CheckWait(size_t at);
  void MakeDueCalls(double gameTime);
  void Resume(size_t at, uint64_t frame);
  // Tells every coroutine where its entry's wait is, from `first` on.
  void Rebind(size_t first);
  void Finish(size_t at);
  void Compact();
  // The entry index of the routine with this id while the table keeps it; npos otherwise.
  [[nodiscard]] size_t IndexOf(uint64_t id) const;
  static constexpr size_t npos = static_cast<size_t>(-1);

  const TimeState* time_;
  uint64_t nextId_ = 1;
  std::vector<Entry> entries_;
  std::vector<uint64_t> ids_;  // the id of each entry, at the same index
  std::vector<ScheduledCall> calls_;
  int holds_ = 0;                // walks by index under way: entries must not move
  bool finished_ = false;        // a routine ended since the last Compact (else nothing to drop)
  bool callsCancelled_ = false;  // a scheduled call is done with or cancelled: drop it
};

}  // namespace zv
