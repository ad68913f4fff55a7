// Every file of every fuzz target's corpus (fuzz/corpus/<target>/), run through its target: the
// inputs that once crashed, hung or tripped a sanitizer stay fixed, without a fuzzing engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/Log.h"
#include "targets/FuzzTarget.h"

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzCorpus, EveryFileRunsThroughItsTarget) {
  const std::filesystem::path corpora = std::filesystem::path(ZV_SOURCE_DIR) / "fuzz" / "corpus";
  std::set<std::string> names;
  // The content errors are expected, and many: kept off standard output while the files run.
  struct Quiet {
    Quiet() { zv::log::SetStdoutEnabled(false); }
    ~Quiet() { zv::log::SetStdoutEnabled(true); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
  };
  auto quiet = std::make_unique<Quiet>();
  for (const zvfuzz::Target& target : zvfuzz::Targets()) {
    names.insert(target.name);
    const std::filesystem::path folder = corpora / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "no corpus for " << target.name;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      target.run(ReadWhole(entry.path()));
      ++files;
    }
    EXPECT_GT(files, 0) << "the corpus of " << target.name << " is empty";
  }
  quiet.reset();
  // A corpus folder without its target would silently stop being replayed.
  for (const auto& entry : std::filesystem::directory_iterator(corpora)) {
    EXPECT_TRUE(names.count(entry.path().filename().string()) > 0)
        << entry.path() << " has no target";
  }
}

}  // namespace
