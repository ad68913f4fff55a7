/*
 * Keeps the registered track kinds in one shared map, sorted by name.
 */
#include "platform/sequencer/TrackKind.h"

namespace zv {

TrackKinds& TrackKinds::Get() {
  // Built on the first call, so kinds can register during static initialisation whatever order the
  // .cpp files run in.
  static TrackKinds kinds;
  return kinds;
}

TrackKind& TrackKinds::Add(std::string name) {
  auto kind = std::make_unique<TrackKind>();
  kind->name = name;
  // Taken before the move below, which leaves `kind` null.
  TrackKind& ref = *kind;
  kinds_[std::move(name)] = std::move(kind);
  return ref;
}

const TrackKind* TrackKinds::Find(const std::string& name) const {
  auto it = kinds_.find(name);
  return it == kinds_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TrackKinds::Names() const {
  std::vector<std::string> names;
  names.reserve(kinds_.size());
  for (const auto& [name, kind] : kinds_) names.push_back(name);
  return names;
}

}  // namespace zv
