#pragma once
// A fresh, private folder under the system's temporary directory, removed with everything in it
// when the object goes (the runner's default data folder, test content).

#include <filesystem>
#include <string>

namespace app {

class TempFolder {
 public:
  // Creates "<tmp>/<prefix>XXXXXX"; throws std::filesystem::filesystem_error when it cannot.
  explicit TempFolder(const std::string& prefix = "zelvora-");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&& other) noexcept;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  void Remove() noexcept;
  std::filesystem::path path_;
};

}  // namespace app
