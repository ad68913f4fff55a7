/*
 * Makes a uniquely named folder for a test, lists it and deletes it, and reads and writes whole
 * files. The constructor settles path_ once; the listing and the destructor work on that path. The
 * file helpers throw when a file cannot be opened, so a broken setup does not pass as empty
 * content.
 */
#include "storage/TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace zv::storage_test {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = std::filesystem::temp_directory_path() /
                                      ("zelvora-storage-" + std::to_string(getpid()) + "-" +
                                       std::to_string(counter++) + "-" + std::to_string(random()));
    std::error_code error;
    // False means an error or a name that already exists, so a folder left by another run is not
    // adopted; the next attempt draws a new count and random number.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder for the test");
}

TempDir::~TempDir() {
  // With an error_code, file system failures are not thrown, which in a destructor would end the
  // process.
  std::error_code error;
  // Tests may have taken permissions away; give them back so everything can go.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write test file " + file.string());
  }
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read test file " + file.string());
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zv::storage_test
