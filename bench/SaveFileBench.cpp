// The save file: (a) one save of the default progress record through SaveLoadData::SaveData
// (serialise to CBOR, temporary file, fsync, backup link, rename, folder fsync), against (b)
// writing the same bytes over one file with a single write and fsync, in the same folder.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "core/GameData.h"
#include "core/SaveLoadData.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/ObjectSerializer.h"

namespace {

// A world whose data folder is a fresh folder under the system's temporary folder.
struct SaveFolder {
  SaveFolder() {
    zv::log::SetStdoutEnabled(false);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zv-save-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    world = std::make_unique<zv::World>();
    zv::DataFolder::SetCurrent(*world, folder);
  }
  ~SaveFolder() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::unique_ptr<zv::World> world;
};

void BM_SaveDefaultRecord(benchmark::State& state) {
  SaveFolder f;
  const game::GameData record;
  for (auto _ : state) game::SaveLoadData::SaveData(record);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(zv::ObjectSerializer::Serialize(record).size()));
}
BENCHMARK(BM_SaveDefaultRecord)->UseRealTime();

void BM_BaselineOneWriteAndFsync(benchmark::State& state) {
  SaveFolder f;
  const std::string bytes = zv::ObjectSerializer::Serialize(game::GameData());
  const std::string path = (f.folder / "plain.bin").string();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("plain write failed");
    }
    if (fd >= 0) ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_BaselineOneWriteAndFsync)->UseRealTime();

}  // namespace
