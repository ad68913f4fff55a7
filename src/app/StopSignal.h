#pragma once
// SIGINT and SIGTERM as a request to stop: the frame loop finishes its frame and ends cleanly
// (the world is torn down, the settings store closed, a temporary data folder removed).

namespace app {

class StopSignal {
 public:
  // Installs the handlers for SIGINT and SIGTERM (once per process).
  static void Install();
  // True once either signal arrived.
  [[nodiscard]] static bool Raised();
};

}  // namespace app
