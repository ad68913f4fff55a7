#include "platform/engine/TypeSearchCache.h"

namespace zv {

// Never adds an entry, unlike AnswerFor; missing and outdated answers both give nullptr.
const TypeSearchCache::Answer* TypeSearchCache::CurrentAnswer(std::type_index type) const {
  const auto it = answers_.find(type);
  return it != answers_.end() && IsCurrent(it->second) ? &it->second : nullptr;
}

}  // namespace zv
