#pragma once
// UTF-8 helpers: text in our engine is UTF-8, and whatever shows text piece by piece steps by whole
// characters, never showing part of one.

#include <cstddef>
#include <string_view>

namespace zv {

// The length in bytes of the character starting at `text[pos]`: a lead byte with all the
// continuation bytes it announces, or 1 for a byte that starts no complete character (a stray
// continuation byte, an invalid lead byte, a sequence cut short). 0 at or past the end.
[[nodiscard]] size_t Utf8CharLength(std::string_view text, size_t pos);

}  // namespace zv
