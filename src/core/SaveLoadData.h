#pragma once
// The reader and writer of the save file "Tarvik.Data" in the persistent data folder. Every save
// replaces the file atomically and keeps the one before it as "Tarvik.Data.bak"; a damaged file
// is moved aside and the backup is read in its place.

#include <memory>
#include <string>
#include <string_view>

namespace game {

struct GameData;

class SaveLoadData {
 public:
  static constexpr std::string_view fileName = "Tarvik.Data";

  // Writes the whole tree of `data` to the save file. A failure (a full or read-only disk, no
  // data folder) is logged and gives false; the file on disk then still holds the record of the
  // last save that worked.
  static bool SaveData(const GameData& data);
  // The record in the save file. No file: the error "No File Found" and nothing. A damaged file
  // (cut short, another format, another record at its root, not a file at all): it is renamed
  // aside with an error naming both paths, and the backup is read instead; when there is no
  // readable backup either, a new default record. A file the system will not let us read (no
  // permission, a read error): an error and nothing, the file left in place untouched.
  [[nodiscard]] static std::shared_ptr<GameData> LoadData();
  // Whether a save file exists.
  [[nodiscard]] static bool FileCheck();
  // The persistent data folder followed by "/Tarvik.Data"; empty when the game keeps no files.
  [[nodiscard]] static std::string FilePath();
};

}  // namespace game
