// The analytics event-name filter: AnalyticsManager::Filter (one pass over the text) against the
// same three steps written with std::regex_replace, over the same texts in the same run.

#include <regex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "services/AnalyticsManager.h"

namespace {

// Texts of the shapes the game sends: activity progress, screens, level clicks, odd names.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {
      "GreetTheClass Activity Start",
      "In Character Selection",
      "Clicked On Level12",
      "Activity (1) Activity Completed",
      "3rd Grade Test!",
      "  .42 Level-2 Activity Failed",
      "In MainMenu",
      "Caf\u00e9 Ol\u00e9 Paper 7 graded",
      "In Level Selection",
  };
  return texts;
}

std::string RegexFilter(const std::string& text) {
  static const std::regex lead("^[.0-9 ]+");
  static const std::regex space(" ");
  static const std::regex other("[^a-zA-Z0-9_]+");
  std::string s = std::regex_replace(text, lead, "");
  s = std::regex_replace(s, space, "_");
  return std::regex_replace(s, other, "_");
}

void BM_EventNameFilter_Filter(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& t : Texts()) benchmark::DoNotOptimize(game::AnalyticsManager::Filter(t));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Texts().size()));
}
BENCHMARK(BM_EventNameFilter_Filter);

void BM_EventNameFilter_RegexReplace(benchmark::State& state) {
  for (const auto& t : Texts()) {
    if (RegexFilter(t) != game::AnalyticsManager::Filter(t)) {
      state.SkipWithError(("the two filters disagree on \"" + t + "\"").c_str());
      return;
    }
  }
  for (auto _ : state) {
    for (const auto& t : Texts()) benchmark::DoNotOptimize(RegexFilter(t));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Texts().size()));
}
BENCHMARK(BM_EventNameFilter_RegexReplace);

}  // namespace
