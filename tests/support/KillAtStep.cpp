/*
 * Forks a child that reports one chosen step over a pipe, and kills it from the parent once that
 * byte arrives.
 */
#include "support/KillAtStep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace zvtest {

bool KillAtStep(int at, const std::function<void(const std::function<void(int)>& reached)>& body) {
  int ack[2];
  if (pipe(ack) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(ack[0]);
    body([&](int step) {
      const char one = 1;
      if (step == at && write(ack[1], &one, 1) != 1) _exit(4);
    });
    _exit(3);  // the body was meant to run until killed
  }
  // The parent drops its own write end, so a child that exits without reporting makes read return
  // 0 instead of blocking.
  close(ack[1]);
  char got = 0;
  const bool reported = read(ack[0], &got, 1) == 1;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(ack[0]);
  return reported && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace zvtest
