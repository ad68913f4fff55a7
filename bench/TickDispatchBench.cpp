// Tick dispatch: one call per subscriber through game::MulticastCallback::Invoke, against a plain
// loop over std::function<void()> calling the same subscribers. The callback list also checks each
// target's handle (a destroyed target is skipped), which the plain loop does not.

#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/MulticastCallback.h"
#include "platform/engine/Object.h"

namespace {

// An engine object, as the game's subscribers are, so the liveness check is part of the cost.
struct Subscriber : zv::Object {
  long long ticks = 0;
  void Tick() { ++ticks; }
};

std::vector<std::unique_ptr<Subscriber>> MakeSubscribers(int n) {
  std::vector<std::unique_ptr<Subscriber>> subs;
  for (int i = 0; i < n; ++i) subs.push_back(std::make_unique<Subscriber>());
  return subs;
}

void BM_TickDispatch_MulticastCallback(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto subs = MakeSubscribers(n);
  game::MulticastCallback callback;
  for (auto& s : subs) callback.Add(game::MulticastCallback::Make<&Subscriber::Tick>(s.get()));
  for (auto _ : state) {
    callback.Invoke();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_TickDispatch_StdFunctionLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto subs = MakeSubscribers(n);
  std::vector<std::function<void()>> calls;
  for (auto& s : subs) calls.emplace_back([p = s.get()] { p->Tick(); });
  for (auto _ : state) {
    for (const auto& call : calls) call();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_TickDispatch_MulticastCallback)->RangeMultiplier(8)->Range(8, 4096)->MinTime(0.2);
BENCHMARK(BM_TickDispatch_StdFunctionLoop)->RangeMultiplier(8)->Range(8, 4096)->MinTime(0.2);

}  // namespace
