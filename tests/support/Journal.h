#pragma once
// A process-wide list of what test components did, in order ("Door.Awake", "Door.OnEnable", ...).
// TestWorld clears it when it starts, so each test reads only its own lines.

#include <string>
#include <string_view>
#include <vector>

namespace zvtest {

class Journal {
 public:
  static void Add(std::string line);
  [[nodiscard]] static const std::vector<std::string>& Lines();
  // The lines so far, then an empty journal.
  [[nodiscard]] static std::vector<std::string> Take();
  // The lines that contain `part` ("Awake", "Door."), in order.
  [[nodiscard]] static std::vector<std::string> Matching(std::string_view part);
  static void Clear();
};

}  // namespace zvtest
