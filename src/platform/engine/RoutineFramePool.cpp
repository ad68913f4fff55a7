#include "platform/engine/RoutineFramePool.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_FRAMES_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_FRAMES_ON_HEAP 1
#endif
#endif

namespace zv {

namespace {

constexpr std::size_t kGrain = 64;    // one cache line: a frame never shares one with another
constexpr std::size_t kClasses = 16;  // frames up to 1 KB are pooled, bigger ones go to the heap
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;

struct FreeFrame {
  FreeFrame* next;
};

// Routines may be made on any thread (a coroutine is made where its function is called), so the
// pool takes a lock; a frame is allocated once per routine, not per resume.
struct Pool {
  std::mutex lock;
  std::array<FreeFrame*, kClasses> free{};
  std::byte* cursor = nullptr;  // the unused rest of the newest block
  std::byte* end = nullptr;

  void* Take(std::size_t cls) {
    const std::lock_guard guard(lock);
    if (FreeFrame* f = free[cls]) {
      free[cls] = f->next;
      return f;
    }
    const std::size_t bytes = (cls + 1) * kGrain;
    if (static_cast<std::size_t>(end - cursor) < bytes) {
      // The tail of the old block is left unused: at most one frame's worth per block.
      cursor = static_cast<std::byte*>(::operator new (kBlockBytes, std::align_val_t{kGrain}));
      end = cursor + kBlockBytes;
    }
    void* p = cursor;
    cursor += bytes;
    return p;
  }

  void Give(void* p, std::size_t cls) noexcept {
    const std::lock_guard guard(lock);
    free[cls] = new (p) FreeFrame{free[cls]};
  }
};

#ifndef ZV_FRAMES_ON_HEAP
// Never destroyed, nor are its blocks: a routine may outlive the statics of its program.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}
#endif

}  // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
#ifndef ZV_FRAMES_ON_HEAP
  const std::size_t cls = (bytes + kGrain - 1) / kGrain - 1;
  if (bytes > 0 && cls < kClasses) return ThePool().Take(cls);
#endif
  return ::operator new(bytes);
}

void RoutineFramePool::Free(void* frame, std::size_t bytes) noexcept {
  if (!frame) return;
#ifndef ZV_FRAMES_ON_HEAP
  const std::size_t cls = (bytes + kGrain - 1) / kGrain - 1;
  if (bytes > 0 && cls < kClasses) {
    ThePool().Give(frame, cls);
    return;
  }
#endif
  // Unsized: the size is only a hint to the allocator, and not every compiler offers the sized form
  // by default.
  ::operator delete(frame);
}

}  // namespace zv
