/*
 * Forks a child that runs the body without root rights; its text returns through a pipe drained
 * before waitpid, so a long result cannot block both sides.
 */
#include "storage/WithoutRoot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace zv::storage_test {

std::string WithoutRoot::Run(const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // The group goes first: after setuid the process may no longer change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const std::string result = body();
    [[maybe_unused]] const ssize_t n = write(out[1], result.data(), result.size());
    _exit(0);
  }
  // Left open, this end would keep the read loop from ever ending.
  close(out[1]);
  std::string result;
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    result.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return result;
}

}  // namespace zv::storage_test
