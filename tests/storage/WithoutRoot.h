#pragma once
// Runs a piece of a test in a child process that holds no more rights than a player: a test run
// as root gives them up in the child (to the "nobody" user), since root reads and writes any file
// whatever its permissions. What the body returns comes back as text, for the test to check.

#include <functional>
#include <string>

namespace zv::storage_test {

class WithoutRoot {
 public:
  // What `body` returned in the child; "" when the child could not be started or give up root.
  static std::string Run(const std::function<std::string()>& body);
};

}  // namespace zv::storage_test
