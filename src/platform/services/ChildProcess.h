#pragma once
// Starts a program with its arguments, never through a shell, and waits for it to end.

#include <string>
#include <vector>

namespace zv {

class ChildProcess {
 public:
  // Runs argv[0] (looked up on PATH) with the rest as its arguments, each passed as it is. The
  // program's exit code, or -1 when it could not start or did not exit normally; `why` says what
  // went wrong when the code is not 0.
  static int Run(const std::vector<std::string>& argv, std::string& why);
};

}  // namespace zv
