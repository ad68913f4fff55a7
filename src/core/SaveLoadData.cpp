#include "core/SaveLoadData.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/GameData.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/ObjectSerializer.h"

namespace game {
namespace {

// A save file is a few kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// What reading a save file gave: the record, or why there is none. Only bytes that were read and
// are not a save count as damaged; a file that could not be read at all (no permission, a failing
// disk) may well be sound.
struct ReadResult {
  std::optional<GameData> record;
  std::string why;
  bool damaged = false;
};

ReadResult ReadRecord(const std::filesystem::path& file) {
  ReadResult result;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    result.why = "it is not a file";
    result.damaged = true;
    return result;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxFileBytes) {
    result.why = "it is " + std::to_string(size) + " bytes long, far more than a save";
    result.damaged = true;
    return result;
  }
  std::optional<std::string> bytes = zv::AtomicFile::Read(file);
  if (!bytes) {
    result.why = "it cannot be read";
    return result;
  }
  result.record = zv::ObjectSerializer::Deserialize<GameData>(*bytes, result.why);
  result.damaged = !result.record;
  return result;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames a file that cannot be read out of the way, under a name no other file has, so the
// player's data is never deleted and the next save starts clean.
void MoveAside(const std::filesystem::path& file, const std::string& why) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    zv::log::Error("the save file \"" + file.string() + "\" cannot be read (" + why +
                   ") and could not be moved aside (" + ec.message() + ")");
  } else {
    zv::log::Error("the save file \"" + file.string() + "\" cannot be read (" + why +
                   "); moved it to \"" + aside.string() + "\"");
  }
}

}  // namespace

std::string SaveLoadData::FilePath() {
  std::optional<std::filesystem::path> folder = zv::DataFolder::Current();
  if (!folder) return "";
  return folder->string() + "/" + std::string(fileName);
}

bool SaveLoadData::FileCheck() {
  const std::string path = FilePath();
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool SaveLoadData::SaveData(const GameData& data) {
  const std::string path = FilePath();
  if (path.empty()) {
    zv::log::Error("no persistent data folder: the progress record is not saved");
    return false;
  }
  return zv::AtomicFile::Write(path, zv::ObjectSerializer::Serialize(data), /*keepBackup=*/true);
}

std::shared_ptr<GameData> SaveLoadData::LoadData() {
  const std::string path = FilePath();
  if (!FileCheck()) {
    zv::log::Error("No File Found");
    return nullptr;
  }
  ReadResult read = ReadRecord(path);
  if (read.record) return std::make_shared<GameData>(std::move(*read.record));
  if (!read.damaged) {
    // Neither moved nor replaced: once the file can be read again, the progress is all there.
    zv::log::Error("the save file \"" + path + "\" cannot be read; it is left as it is and no " +
                   "progress record is loaded");
    return nullptr;
  }
  MoveAside(path, read.why);
  const std::filesystem::path backup = zv::AtomicFile::BackupPath(path);
  std::error_code ec;
  if (std::filesystem::exists(backup, ec)) {
    ReadResult fromBackup = ReadRecord(backup);
    if (fromBackup.record) {
      zv::log::Warning("the progress record was read from the backup \"" + backup.string() + "\"");
      // Put it back in place at once: the next start looks for the save file, not the backup.
      SaveData(*fromBackup.record);
      return std::make_shared<GameData>(std::move(*fromBackup.record));
    }
    zv::log::Error("the backup \"" + backup.string() + "\" cannot be read either (" +
                   fromBackup.why + "); starting from the default record");
  } else {
    zv::log::Error("there is no backup of the save file; starting from the default record");
  }
  return std::make_shared<GameData>();
}

}  // namespace game
