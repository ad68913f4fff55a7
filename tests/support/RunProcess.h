#pragma once
// Runs a program (by default the zelvora executable under test) with arguments, without a shell,
// and collects its standard output, standard error and exit code. A run that outlives its time
// limit is killed; a signal can be sent once a line shows up on standard output (to stop the
// paced player at a known point, however slow the machine is).

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zvtest {

class RunProcess {
 public:
  struct Result {
    int exitCode = -1;  // the exit status, or 128 + signal when a signal ended it
    std::string out;
    std::string err;
    bool timedOut = false;
    double wallSeconds = 0;  // from the start to the end of the process

    // The lines of standard output.
    [[nodiscard]] std::vector<std::string> OutLines() const;
    // The value of the runner's probe line "<time> probe <probe> = <value>" ("3.500"), or "".
    [[nodiscard]] std::string Probe(const std::string& time, const std::string& probe) const;
    // For failure messages: exit code and both streams.
    [[nodiscard]] std::string Describe() const;
  };

  // argv[0] is the program to start.
  explicit RunProcess(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  // The zelvora executable of this build with these arguments.
  [[nodiscard]] static RunProcess Zelvora(std::vector<std::string> args);

  // Kills the process (SIGKILL) when it runs longer (four times longer in a sanitized build)
  // [Limits: > 0].
  RunProcess& TimeLimit(double seconds) {
    timeLimit_ = seconds;
    return *this;
  }
  // Sends `signal` once standard output holds `text`.
  RunProcess& SignalOnOutput(std::string text, int signal = SIGTERM) {
    signalOnOutput_ = std::move(text);
    signal_ = signal;
    return *this;
  }

  [[nodiscard]] Result Run() const;

 private:
  std::vector<std::string> argv_;
  double timeLimit_ = 60;
  std::optional<std::string> signalOnOutput_;
  int signal_ = SIGTERM;
};

// The program's path on PATH, or "" when it is not there.
[[nodiscard]] std::filesystem::path OnPath(const std::string& program);

}  // namespace zvtest
