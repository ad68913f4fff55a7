#pragma once
// The exit codes of the zelvora executable.

namespace app {

enum ExitCode : int {
  kExitOk = 0,        // done (the run's time, frames or a quit step ended it)
  kExitFailure = 1,   // the machine let us down: data folder, settings store; or a run was stopped
  kExitBadInput = 2,  // content, script or command-line problems, on standard error
};

}  // namespace app
