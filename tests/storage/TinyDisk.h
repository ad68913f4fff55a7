#pragma once
// A file system of a few kilobytes for one test: a tmpfs mounted over a fresh folder by a forked
// child in a mount namespace of its own, so the test can fill the disk up or make it read-only
// without touching the machine's. Everything the child mounts and writes goes when it ends.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace zv::storage_test {

class TinyDisk {
 public:
  // Forks a child that mounts a tmpfs of `bytes` at Folder() and runs body there. The child's
  // failed checks and a crash of the child (a signal) fail the calling test; where the system
  // lets no test mount a file system (no user namespaces, no privileges) the test is skipped
  // with the reason.
  static void Run(size_t bytes, const std::function<void(TinyDisk&)>& body);

  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }
  [[nodiscard]] std::filesystem::path operator/(std::string_view name) const {
    return folder_ / name;
  }
  // Takes every free byte with a filler file, so the next write that needs space fails.
  void Fill();
  // Gives the filler's space back.
  void Free();
  // Remounts the disk read-only or writable again. Making it read-only fails while a file on it
  // is open for writing.
  void SetReadOnly(bool readOnly);

 private:
  TinyDisk(std::filesystem::path folder, size_t bytes);
  [[nodiscard]] std::string Options() const;

  std::filesystem::path folder_;
  size_t bytes_;
};

}  // namespace zv::storage_test
