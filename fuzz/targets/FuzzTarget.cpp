/*
 * Collects fuzz targets in a function-local static, which is constructed on first use, so
 * registrations during static initialization always find it.
 */
#include "targets/FuzzTarget.h"

namespace zvfuzz {
namespace {

std::vector<Target>& Table() {
  static std::vector<Target> table;
  return table;
}

}  // namespace

const std::vector<Target>& Targets() {
  return Table();
}

bool Register(const char* name, Entry run) {
  Table().push_back({name, run});
  return true;
}

}  // namespace zvfuzz
