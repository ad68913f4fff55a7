// Utf8CharLength: whole characters of every length, and broken bytes taken one at a time so that
// nothing is ever skipped or read past the end.

#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Test, CharacterLengths) {
  const std::pair<std::string, size_t> cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},          // é
      {"\xE2\x82\xAC", 3},      // €
      {"\xF0\x9F\x98\x80", 4},  // 😀
      {"\x80", 1},              // a stray continuation byte
      {"\xC3", 1},              // cut short at the end
      {"\xE2\x82", 1},          // cut short at the end
      {"\xC3"
       "a",
       1},              // lead byte without its continuation
      {"\xFF\x80", 1},  // no character starts with 0xFF
      {"\xC0\x80", 1},  // an overlong lead byte
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(zv::Utf8CharLength(text, 0), length) << text;
  EXPECT_EQ(zv::Utf8CharLength("ab", 2), 0u);
}

}  // namespace
