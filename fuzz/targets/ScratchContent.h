#pragma once
// A content folder for the fuzz targets, made once per process under the temporary folder: a
// project.json and one prefab, and the input written where each target needs it.

#include <filesystem>
#include <string>
#include <string_view>

namespace zvfuzz {

class ScratchContent {
 public:
  // The folder of this process (made on first use).
  static ScratchContent& Get();

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  // Writes `bytes` to `relative`, replacing what was there.
  void Write(const std::string& relative, std::string_view bytes) const;

 private:
  ScratchContent();
  std::filesystem::path root_;
};

}  // namespace zvfuzz
