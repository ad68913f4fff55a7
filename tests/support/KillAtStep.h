#pragma once
// Kills a child process at a known point of its work, as a crash or a power cut would stop the
// game: no flush, no destructor.

#include <functional>

namespace zvtest {

// Runs `body` in a forked child that never returns from it: the body works in a loop and calls
// `reached(i)` after its step i. The child is killed with SIGKILL as soon as it reports step
// `at`. True when it reported that step and died of the signal.
bool KillAtStep(int at, const std::function<void(const std::function<void(int)>& reached)>& body);

}  // namespace zvtest
