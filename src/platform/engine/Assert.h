#pragma once
// Programmer-error checks: on in debug and sanitizer builds, gone in release builds.
// Content and outside-input failures are never asserted; they are logged and answered safely.

#include <cstdio>
#include <cstdlib>

#ifndef NDEBUG
#define ZV_ASSERT(cond)                                                                 \
  do {                                                                                  \
    if (!(cond)) {                                                                      \
      std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)
#else
#define ZV_ASSERT(cond) ((void)0)
#endif
