/*
 * Spawns a program directly from an argument list and blocks until it ends, turning its wait
 * status into an exit code.
 */
#include "platform/services/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv {

int ChildProcess::Run(const std::vector<std::string>& argv, std::string& why) {
  if (argv.empty()) {
    why = "no program to start";
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The argument array must end in a null pointer; the other entries borrow the strings of `argv`.
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    // posix_spawnp returns its error number instead of setting errno.
    why = argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0) why = argv[0] + " exited with " + std::to_string(code);
  return code;
}

}  // namespace zv
