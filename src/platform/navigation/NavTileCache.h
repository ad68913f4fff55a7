#pragma once
// NavTileCache (internal to the navigation module): the Detour tiles built lately in this process,
// each kept with the exact triangles and walker it was built from. A level that starts again on
// the same colliders gets its tile back byte for byte instead of running the Recast pipeline once
// more. Inputs are compared in full, bit for bit, so a hit is always the tile a build would make.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavGeometry.h"

namespace zv {

class NavTileCache {
 public:
  // Tiles kept: a game has a handful of surfaces; the least recently used goes first.
  static constexpr std::size_t kMaxTiles = 4;

  // The process's cache (navigation may build on more than one world).
  [[nodiscard]] static NavTileCache& Process();

  // The tile built from exactly this input, if it is kept.
  [[nodiscard]] std::optional<std::vector<unsigned char>> Find(const NavGeometry& geometry,
                                                               const NavBuildSettings& settings);
  // Keeps a tile built from this input, replacing any kept for the same input.
  void Keep(const NavGeometry& geometry, const NavBuildSettings& settings,
            std::vector<unsigned char> tile);
  // Forgets every tile (the next builds run the whole pipeline).
  void Clear();
  [[nodiscard]] std::size_t size();

 private:
  struct Entry {
    NavBuildSettings settings;
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> tile;
  };
  // Whether the entry was built from exactly this input.
  static bool SameInput(const Entry& e, const NavGeometry& geometry,
                        const NavBuildSettings& settings);

  std::mutex mutex_;
  std::deque<Entry> entries_;  // most recently used first
};

}  // namespace zv
