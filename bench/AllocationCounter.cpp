#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

// glibc's own allocator entries, under the names it exports for interposers like this one.
extern "C" void* __libc_malloc(std::size_t size);                     // NOLINT
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);  // NOLINT
extern "C" void* __libc_realloc(void* p, std::size_t size);           // NOLINT

namespace {

std::atomic<long long> gAllocations{0};

void CountOne() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// The memory stays glibc's, so its own free releases it.
extern "C" void* malloc(std::size_t size) {  // NOLINT: interposes the C library's malloc
  CountOne();
  return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {  // NOLINT: as malloc
  CountOne();
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, std::size_t size) {  // NOLINT: as malloc
  CountOne();
  return __libc_realloc(p, size);
}

namespace bench {

long long AllocationCounter::Total() {
  return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace bench
