#pragma once
// Whole-file writes that never leave a half-written file behind: after a crash or power cut the
// file holds either its old content or the new one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zv {

class AtomicFile {
 public:
  // Replaces the content of file with data: writes a temporary file in the same folder, flushes it
  // to disk, renames it over file and flushes the folder. With keepBackup, the previous content
  // (when there is one) is kept as "<file>.bak", replacing the backup before it; if that backup
  // cannot be made nothing is written. The folder must exist. Returns false, with an error logged,
  // when the write failed; file is then unchanged and no temporary file is left.
  static bool Write(const std::filesystem::path& file, std::string_view data, bool keepBackup);
  static bool Write(const std::filesystem::path& file, std::span<const std::byte> data,
                    bool keepBackup);

  // The whole content of file; nothing when it does not exist (not logged) or cannot be read
  // (logged as an error).
  static std::optional<std::string> Read(const std::filesystem::path& file);

  // The name the backup of file is kept under.
  static std::filesystem::path BackupPath(const std::filesystem::path& file);

  // For tests of what an interrupted write leaves on disk: when set, called with the step's name
  // before every step of Write that changes the disk ("create temporary", "write temporary",
  // "flush temporary", "stage backup", "replace backup", "replace file", "flush folder"), so a
  // test can end the process right there. nullptr (the default) turns it off.
  using StepHook = void (*)(std::string_view step);
  static void SetStepHook(StepHook hook);
};

}  // namespace zv
