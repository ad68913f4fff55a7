// The zelvora executable: see CommandLine.h.

#include "app/CommandLine.h"

int main(int argc, char** argv) {
  return app::CommandLine::Main(argc, argv);
}
