#pragma once
// Small checks and escapes for the addresses the game sends requests to or opens.

#include <string>
#include <string_view>

namespace zv {

class Url {
 public:
  // "http://" or "https://" (any case) followed by a host, with no spaces or control characters.
  [[nodiscard]] static bool IsHttp(std::string_view url);
  // Escapes text for one value of a URL query: letters, digits and "-", ".", "_", "~" stay, every
  // other byte becomes "%XX" (upper-case hexadecimal), a space included.
  [[nodiscard]] static std::string EscapeQuery(std::string_view text);
  // A literal IPv4 address in dotted decimal or an IPv6 address, nothing else (no port, no
  // brackets, no surrounding spaces).
  [[nodiscard]] static bool IsIpAddress(std::string_view text);
};

}  // namespace zv
