/*
 * Keeps parsed documents in a list ordered by use, one entry per file, with a running total of
 * text bytes that decides when entries at the back are dropped. Each method holds the mutex while
 * it touches the list or the total.
 */
#include "platform/scene/ParsedFileCache.h"

#include <algorithm>

namespace zv {

ParsedFileCache& ParsedFileCache::Process() {
  static ParsedFileCache cache;
  return cache;
}

std::shared_ptr<const nlohmann::json> ParsedFileCache::Find(const std::string& file,
                                                            const std::string& text) {
  const std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.file == file; });
  if (it == entries_.end() || it->text != text) return nullptr;
  // Splicing relinks the node without copying it, so the iterator stays valid for the return.
  entries_.splice(entries_.begin(), entries_, it);
  return it->doc;
}

void ParsedFileCache::Keep(const std::string& file, std::string text,
                           std::shared_ptr<const nlohmann::json> doc) {
  // With larger texts refused here, the trimming loop below ends at the latest when only the new
  // entry is left.
  if (text.size() > kMaxTextBytes) return;
  const std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->file != file) continue;
    // Subtract before erasing, while the old text still exists.
    textBytes_ -= it->text.size();
    entries_.erase(it);
    break;
  }
  textBytes_ += text.size();
  entries_.push_front({file, std::move(text), std::move(doc)});
  while (textBytes_ > kMaxTextBytes) {
    textBytes_ -= entries_.back().text.size();
    entries_.pop_back();
  }
}

void ParsedFileCache::Clear() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
  textBytes_ = 0;
}

std::size_t ParsedFileCache::size() {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace zv
