#pragma once
// Routines: C++20 coroutines that keep timed behaviour as straight-line code.
//
//   zv::Routine Fade(float wait) {
//     co_await zv::Seconds(wait);        // game time: frozen while the time scale is 0
//     co_await zv::RealSeconds(2);       // real time: runs on while paused
//     co_await zv::NextFrame();
//     co_await zv::Until([&] { return done; });
//     co_await OtherRoutine();           // runs it on the same owner and waits for its end
//   }
//
// Start one with Behaviour::StartRoutine: its body runs at once up to the first wait. Every wait
// resumes in the routines phase of a later frame, never in the frame it began (so Seconds(0) waits
// exactly one frame); Until resumes at once when its condition already holds.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/Assert.h"
#include "platform/engine/RoutineFramePool.h"
#include "platform/engine/Time.h"

namespace zv {

// Identifies a started routine; stays valid (and reads as finished) after it ends.
struct RoutineHandle {
  uint64_t id = 0;
  [[nodiscard]] bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
enum class WaitKind : uint8_t { Frame, GameSeconds, RealSeconds, Condition, Routine };

namespace detail {

// A condition a routine waits on. The awaiter that holds it stays in the waiting routine's frame
// for the wait, so the scheduler keeps only its address.
struct ConditionCheck {
  explicit ConditionCheck(bool (*check)(ConditionCheck&)) : holds(check) {}
  bool (*holds)(ConditionCheck&);
};

// One routine's wait: the awaiter records what it waits for, the routines phase reads it. Only
// the field of its kind is meaningful. Sixteen bytes, with the scheduler's flags for the routine
// in what would be padding, so the scheduler keeps two routines to a cache line.
struct Wait {
  // The frame it began in (the routine's last resume), set by the scheduler. The low 32 bits:
  // it is only ever compared for equality with the frame count, so it wraps harmlessly.
  uint32_t frame = 0;
  WaitKind kind = WaitKind::Frame;
  bool running = false;  // the scheduler's: inside its own resume
  bool stopped = false;  // the scheduler's: ended (its frame goes once it is not running)
  union {
    double target = 0;          // GameSeconds, RealSeconds: the clock reading at which it ends
    uint64_t routine;           // Routine: the id of the routine awaited
    ConditionCheck* condition;  // Condition
  };
};
static_assert(sizeof(Wait) == 16);

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    // Set by the scheduler: where this routine's wait is kept (it follows the scheduler's storage
    // as that moves) and the clocks of its world.
    detail::Wait* wait = nullptr;
    const TimeState* time = nullptr;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    static void* operator new(std::size_t bytes) { return RoutineFramePool::Allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept {
      RoutineFramePool::Free(frame, bytes);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, nullptr); }

  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle handle_;
};

namespace detail {

// Records that the routine now waits for `kind`. Inline: a routine waiting a frame at a time
// passes here at every resume.
inline Wait& BeginWait(Routine::Handle h, WaitKind kind) {
  Wait* w = h.promise().wait;
  ZV_ASSERT(w != nullptr);  // awaited inside a routine that was never started
  w->kind = kind;
  return *w;
}

inline const TimeState& ClocksOf(Routine::Handle h) {
  return *h.promise().time;
}

bool RoutineRunning(uint64_t id);
uint64_t StartChild(Routine::Handle parent, Routine child);

}  // namespace detail

// The next frame. The scheduler marks every routine's wait as this one before resuming it, so
// waiting a frame, what most routines do at every resume, writes nothing.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend([[maybe_unused]] Routine::Handle h) const {
    ZV_ASSERT(h.promise().wait != nullptr);  // awaited inside a routine that was never started
  }
  void await_resume() const noexcept {}
};

// Seconds of scaled game time.
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h, WaitKind::GameSeconds).target = detail::ClocksOf(h).gameTime + seconds;
  }
  void await_resume() const noexcept {}
};

// Seconds of real time, unaffected by the time scale.
struct RealSeconds {
  double seconds;
  explicit RealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h, WaitKind::RealSeconds).target = detail::ClocksOf(h).realTime + seconds;
  }
  void await_resume() const noexcept {}
};

// Until the condition holds; checked once per frame in the routines phase. The condition is any
// callable returning bool (usually a lambda). It stays in the waiting routine's frame: nothing is
// copied or allocated for the wait.
template <class Condition>
struct Until : detail::ConditionCheck {
  Condition condition;
  explicit Until(Condition c) : detail::ConditionCheck(&Holds), condition(std::move(c)) {}
  bool await_ready() { return static_cast<bool>(condition()); }
  void await_suspend(Routine::Handle h) {
    detail::BeginWait(h, WaitKind::Condition).condition = this;
  }
  void await_resume() const noexcept {}

 private:
  static bool Holds(detail::ConditionCheck& self) {
    return static_cast<bool>(static_cast<Until&>(self).condition());
  }
};

// Until another routine has ended.
struct WaitFor {
  RoutineHandle routine;
  explicit WaitFor(RoutineHandle r) : routine(r) {}
  bool await_ready() const { return !detail::RoutineRunning(routine.id); }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h, WaitKind::Routine).routine = routine.id;
  }
  void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
  Routine child;
  uint64_t id = 0;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle parent) {
    id = detail::StartChild(parent, std::move(child));
    if (!detail::RoutineRunning(id)) return false;  // finished at once: carry on
    detail::BeginWait(parent, WaitKind::Routine).routine = id;
    return true;
  }
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

}  // namespace zv
