#pragma once
// The runner: loads the project and the start scene into a fresh world, then runs frames of a
// fixed real delta, running script steps as their time comes, until the run's seconds or frames
// are up, a quit step, the game quits, or SIGINT/SIGTERM. With `desktop` set (zelvora play) the
// frames run in the desktop window at real time instead, until the player quits too; without a
// display they stay headless, paced to real time.

#include <iosfwd>
#include <memory>

#include "app/RunOptions.h"

namespace zv {
class DataFolderLock;
class SceneManager;
}  // namespace zv

namespace app {

class Runner {
 public:
  // Problems (content errors, script errors) are written to `err`, one per line.
  Runner(RunOptions options, std::ostream& err);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Runs to the end; returns the process's exit code (see ExitCode.h).
  int Run();

  // Logs "scene <Name> loaded (single)" / "(additive)" as a runner line for every scene load.
  static void LogSceneLoads(zv::SceneManager& scenes);

 private:
  RunOptions options_;
  std::ostream& err_;
  // Held from opening the data folder until after the world (and its settings store) is gone.
  std::unique_ptr<zv::DataFolderLock> dataLock_;
};

}  // namespace app
