#pragma once
// One problem in content: the file, the JSON pointer inside it and what was expected.

#include <string>
#include <vector>

namespace zv {

struct ContentError {
  std::string file;     // relative to the content folder
  std::string path;     // JSON pointer, "" for the whole file
  std::string message;  // "expected an integer, got \"abc\""

  // "scenes/Controller.scene.json: /objects/0/components/1/Cash: expected an integer, got ..."
  [[nodiscard]] std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace zv
