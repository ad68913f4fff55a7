#pragma once
// AllocationCounter: counts the benchmark program's heap allocations, for the "allocs/frame"
// counters that hot loops report (and hold at 0). The program's malloc, calloc and realloc are
// interposed (operator new ends in malloc), so allocations by libraries count too.
//
//   const bench::AllocationCounter allocations;
//   for (auto _ : state) world.Step(dt);
//   state.counters["allocs/frame"] = allocations.PerIteration(state);

#include <benchmark/benchmark.h>

namespace bench {

class AllocationCounter {
 public:
  // Starts counting from now.
  AllocationCounter() : start_(Total()) {}

  // Every heap allocation of the program since it started.
  [[nodiscard]] static long long Total();
  // Allocations since this counter started.
  [[nodiscard]] long long Count() const { return Total() - start_; }
  // Allocations since this counter started, per iteration of `state`.
  [[nodiscard]] benchmark::Counter PerIteration(const benchmark::State& state) const {
    const auto iterations = static_cast<double>(state.iterations());
    return benchmark::Counter(static_cast<double>(Count()) / (iterations > 0 ? iterations : 1));
  }

 private:
  long long start_;
};

}  // namespace bench
