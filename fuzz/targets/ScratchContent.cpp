/*
 * Builds one temporary content folder per process and lets the targets overwrite files in it. The
 * constructor lays down a small valid project, so a target has to write only the file it is
 * testing. Files persist between inputs, so a target that replaces a shared file such as
 * project.json must put it back.
 */
#include "targets/ScratchContent.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zvfuzz {

ScratchContent& ScratchContent::Get() {
  static ScratchContent content;
  return content;
}

ScratchContent::ScratchContent() {
  // mkdtemp replaces the six X characters in place, so `pattern` holds the real path only after
  // the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "zelvora-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch content folder");
  root_ = pattern;
  std::filesystem::create_directories(root_ / "scenes");
  std::filesystem::create_directories(root_ / "prefabs");
  std::filesystem::create_directories(root_ / "assets");
  Write("project.json",
        R"({ "scenes": ["Fuzz"], "tags": ["Untagged", "Player"], "layers": ["Default", "UI"] })");
  Write("prefabs/Desk.prefab.json",
        R"({ "name": "Desk", "children": [ { "name": "Top", "position": [0, 1, 0] } ] })");
  // The folder goes when the process ends, however many inputs it ran.
  std::atexit([] { std::filesystem::remove_all(Get().root_); });
}

void ScratchContent::Write(const std::string& relative, std::string_view bytes) const {
  std::ofstream out(root_ / relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zvfuzz
