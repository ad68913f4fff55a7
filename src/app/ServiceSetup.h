#pragma once
// Gives a fresh world the outside services of a run: the service settings of platform.json and
// the backends that `run` and `play` use.

#include <iosfwd>

#include "app/RunOptions.h"

namespace zv {
class World;
}

namespace app {

class ServiceSetup {
 public:
  // Reads and checks the service settings and installs them; false after writing the problems
  // to `err` (a content error: the run exits 2).
  static bool Install(zv::World& world, const RunOptions& options, std::ostream& err);
};

}  // namespace app
