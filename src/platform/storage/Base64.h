#pragma once
// Base64 (the standard alphabet, with '=' padding): bytes carried inside a text, such as a saved
// file inside the JSON of a recorded session.

#include <optional>
#include <string>
#include <string_view>

namespace zv {

class Base64 {
 public:
  // The text for `bytes`.
  [[nodiscard]] static std::string Encode(std::string_view bytes);
  // The bytes of `text`; nothing when it is not padded base64 of the standard alphabet (no
  // spaces or line breaks either).
  [[nodiscard]] static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace zv
