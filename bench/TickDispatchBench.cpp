// Tick dispatch: one call per subscriber through game::MulticastCallback::Invoke, against a plain
// loop over std::function<void()> calling the same subscribers. The callback list also checks each
// target's handle (a destroyed target is skipped), which the plain loop does not. The lists hold
// one kind of subscriber, or two kinds taking turns (the list's worst case: no two neighbours call
// the same method).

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

struct OtherSubscriber : zv::Object {
  long long tocks = 0;
  void Tock() { ++tocks; }
};

std::vector<std::unique_ptr<Subscriber>> MakeSubscribers(int n) {
  std::vector<std::unique_ptr<Subscriber>> subs;
  subs.reserve(static_cast<size_t>(n));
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
  calls.reserve(subs.size());
  for (auto& s : subs) calls.emplace_back([p = s.get()] { p->Tick(); });
  for (auto _ : state) {
    for (const auto& call : calls) call();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_TickDispatch_MulticastCallbackMixedKinds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto subs = MakeSubscribers(n / 2);
  std::vector<OtherSubscriber> others(n / 2);
  game::MulticastCallback callback;
  for (int i = 0; i < n / 2; ++i) {
    callback.Add(game::MulticastCallback::Make<&Subscriber::Tick>(subs[i].get()));
    callback.Add(game::MulticastCallback::Make<&OtherSubscriber::Tock>(&others[i]));
  }
  for (auto _ : state) {
    callback.Invoke();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_TickDispatch_StdFunctionLoopMixedKinds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto subs = MakeSubscribers(n / 2);
  std::vector<OtherSubscriber> others(n / 2);
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < n / 2; ++i) {
    calls.emplace_back([p = subs[i].get()] { p->Tick(); });
    calls.emplace_back([p = &others[i]] { p->Tock(); });
  }
  for (auto _ : state) {
    for (const auto& call : calls) call();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_TickDispatch_MulticastCallback)->RangeMultiplier(8)->Range(8, 4096)->MinTime(0.2);
BENCHMARK(BM_TickDispatch_StdFunctionLoop)->RangeMultiplier(8)->Range(8, 4096)->MinTime(0.2);
BENCHMARK(BM_TickDispatch_MulticastCallbackMixedKinds)->Arg(64)->Arg(4096)->MinTime(0.2);
BENCHMARK(BM_TickDispatch_StdFunctionLoopMixedKinds)->Arg(64)->Arg(4096)->MinTime(0.2);

}  // namespace
