#pragma once
// ParsedFileCache: the JSON documents of content files read lately in this process, each kept with
// the exact text it was parsed from. A file read again (a level started again, a prefab or asset
// another scene names too) that still holds that text gets the same document back instead of
// being parsed once more; any change to the text, however small, parses it afresh. Only texts
// that parsed are kept, so a bad file is reported the same way every time it is read.
// Safe to use from the scene manager's worker thread and the main thread at once.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace zv {

class ParsedFileCache {
 public:
  // Text kept at most, all files together (the least recently used go first): several times
  // the JSON a level reads.
  static constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;

  // The process's cache.
  [[nodiscard]] static ParsedFileCache& Process();

  // The document parsed from exactly `text` read from `file`, or nullptr.
  [[nodiscard]] std::shared_ptr<const nlohmann::json> Find(const std::string& file,
                                                           const std::string& text);
  // Keeps the document of `text` read from `file` (replacing what was kept for the file).
  void Keep(const std::string& file, std::string text, std::shared_ptr<const nlohmann::json> doc);
  // Forgets every document.
  void Clear();
  [[nodiscard]] std::size_t size();

 private:
  struct Entry {
    std::string file;
    std::string text;
    std::shared_ptr<const nlohmann::json> doc;
  };

  std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
  std::size_t textBytes_ = 0;
};

}  // namespace zv
