/*
 * Keeps recent tiles in a short list ordered by use, under one mutex held for the whole of each
 * operation. Find moves a hit to the front and Keep inserts there, so trimming from the back drops
 * the tile unused for longest.
 */
#include "platform/navigation/NavTileCache.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zv {
namespace {

// Bit for bit, so that -0 and 0 (or two NaNs) never pass for one another: the tile kept must be
// the one these very numbers build.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() ||
          // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
          std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

NavTileCache& NavTileCache::Process() {
  static NavTileCache cache;
  return cache;
}

bool NavTileCache::SameInput(const Entry& e, const NavGeometry& geometry,
                             const NavBuildSettings& settings) {
  // The four floats go first: they are cheap and settle many mismatches before the arrays are
  // compared.
  return SameBits(e.settings.agentRadius, settings.agentRadius) &&
         SameBits(e.settings.agentHeight, settings.agentHeight) &&
         SameBits(e.settings.maxSlope, settings.maxSlope) &&
         SameBits(e.settings.stepHeight, settings.stepHeight) &&
         SameBits(e.triangles, geometry.triangles) && SameBits(e.vertices, geometry.vertices);
}

std::optional<std::vector<unsigned char>> NavTileCache::Find(const NavGeometry& geometry,
                                                             const NavBuildSettings& settings) {
  const std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!SameInput(*it, geometry, settings)) continue;
    if (it != entries_.begin()) {
      // Moved out before the erase, which destroys the element and invalidates the iterator; the
      // loop is left right after.
      Entry used = std::move(*it);
      entries_.erase(it);
      entries_.push_front(std::move(used));
    }
    // Returns a copy made under the lock, so the caller's bytes outlive a later eviction or Clear.
    return entries_.front().tile;
  }
  return std::nullopt;
}

void NavTileCache::Keep(const NavGeometry& geometry, const NavBuildSettings& settings,
                        std::vector<unsigned char> tile) {
  const std::lock_guard lock(mutex_);
  // Removing an equal entry first keeps inputs unique, so a rebuild does not push out another
  // surface's tile. With four different tiles kept, a fifth drops the last.
  std::erase_if(entries_, [&](const Entry& e) { return SameInput(e, geometry, settings); });
  entries_.push_front({settings, geometry.vertices, geometry.triangles, std::move(tile)});
  while (entries_.size() > kMaxTiles) entries_.pop_back();
}

void NavTileCache::Clear() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
}

std::size_t NavTileCache::size() {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace zv
