#pragma once
// The folder of the runner scripts that the end-to-end tests play (tests/e2e/scripts).

#include <string>

namespace zvtest {

inline const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/e2e/scripts";

}  // namespace zvtest
