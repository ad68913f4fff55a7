#pragma once
// RoutineFramePool: the memory routines' coroutine frames live in. Frames are carved from large
// blocks by size class, so the frames of routines started one after another sit side by side and
// the routines phase, which resumes them in start order, walks memory front to back instead of
// jumping across the heap. A frame given back is reused by the next routine of its class; the
// blocks stay for the life of the program, sized by the most frames ever alive at once.
// Sanitizer builds hand every frame to the heap, so use-after-free checks keep working.

#include <cstddef>

namespace zv {

class RoutineFramePool {
 public:
  [[nodiscard]] static void* Allocate(std::size_t bytes);
  static void Free(void* frame, std::size_t bytes) noexcept;
};

}  // namespace zv
