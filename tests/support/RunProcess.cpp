/*
 * Starts a program with posix_spawn, drains its two output pipes in a poll loop and turns the wait
 * status into a Result. The same loop sends the requested signal and enforces the time limit; it
 * ends when both pipes are closed, and the process is reaped after that. The Result helpers work
 * on the collected text.
 */
#include "support/RunProcess.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace zvtest {
namespace {

// A sanitized build runs several times slower (and a real-time desktop run then takes more frames
// of the capped delta), so its children get longer before they count as hung.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kTimeLimitScale = 4;
#else
constexpr double kTimeLimitScale = 1;
#endif

// Does a single read, to be called once poll has reported the descriptor. End of file or a real
// error clears `open`; EINTR and EAGAIN leave it set, so the next poll tries again.
void ReadAvailable(int fd, std::string& into, bool& open) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    open = false;
  }
}

}  // namespace

std::vector<std::string> RunProcess::Result::OutLines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string RunProcess::Result::Probe(const std::string& time, const std::string& probe) const {
  const std::string head = time + " probe " + probe + " = ";
  for (const std::string& line : OutLines()) {
    // rfind at position 0 tests for a prefix. The first matching line wins: "3.500 probe coins =
    // 7" yields "7".
    if (line.rfind(head, 0) == 0) return line.substr(head.size());
  }
  return "";
}

std::string RunProcess::Result::Describe() const {
  return "exit code " + std::to_string(exitCode) + (timedOut ? " (timed out)" : "") +
         "\n--- stdout ---\n" + out + "--- stderr ---\n" + err;
}

RunProcess RunProcess::Zelvora(std::vector<std::string> args) {
  static const std::string kExecutable = ZV_EXECUTABLE;
  // A run of the shipped content would reach the outside services it names: tests use service
  // settings whose addresses are all on the loopback interface, unless they pass their own.
  const bool runs = !args.empty() && (args[0] == "run" || args[0] == "play");
  if (runs && std::find(args.begin(), args.end(), "--platform") == args.end()) {
    args.insert(args.begin() + 1,
                {"--platform", std::string(ZV_SOURCE_DIR) + "/tests/e2e/loopback.platform.json"});
  }
  args.insert(args.begin(), kExecutable);
  return RunProcess(std::move(args));
}

RunProcess::Result RunProcess::Run() const {
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec drops the original pipe ends in the child. The copies dup2 makes do not carry
  // the flag, so its stdout and stderr stay open.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot create pipes");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const auto& a : argv_) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the parent kept these write ends, the loop below would never see end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error("cannot start " + argv_.front());
  }

  Result result;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  bool outOpen = true;
  bool errOpen = true;
  bool signalled = false;
  while (outOpen || errOpen) {
    // A negative descriptor makes poll skip the entry and clear its revents, so a closed stream is
    // not read again.
    pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                     {errOpen ? errPipe[0] : -1, POLLIN, 0}};
    // The 20 ms timeout lets the time limit be checked while the child is silent.
    poll(fds, 2, 20);
    if (fds[0].revents) ReadAvailable(outPipe[0], result.out, outOpen);
    if (fds[1].revents) ReadAvailable(errPipe[0], result.err, errOpen);
    // Searches all output so far, so a text split across two reads is still found.
    if (signalOnOutput_ && !signalled && result.out.find(*signalOnOutput_) != std::string::npos) {
      kill(pid, signal_);
      signalled = true;
    }
    // A limit of 60 with a scale of 4 kills after 240 seconds. The loop then goes on, to collect
    // what the pipes still hold.
    if (elapsed() > timeLimit_ * kTimeLimitScale && !result.timedOut) {
      kill(pid, SIGKILL);
      result.timedOut = true;
    }
  }
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.wallSeconds = elapsed();
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // A child ended by SIGKILL (9) reports 137.
    result.exitCode = 128 + WTERMSIG(status);
  }
  return result;
}

std::filesystem::path OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::filesystem::path candidate = std::filesystem::path(dir) / program;
    // The error_code overload reports a folder that cannot be examined as no match instead of
    // throwing. Empty PATH entries are skipped.
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace zvtest
