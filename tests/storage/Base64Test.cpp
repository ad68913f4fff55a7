/*
 * Checks Base64 against known texts, takes every byte value through encoding and back, and expects
 * an empty result for malformed text.
 */
#include "platform/storage/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, EveryByteAndEveryPaddingComesBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::pair<std::string, std::string> known[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& [bytes, text] : known) {
    EXPECT_EQ(zv::Base64::Encode(bytes), text);
    EXPECT_EQ(zv::Base64::Decode(text), bytes);
  }
  // The lengths leave 1, 2, 0 and 1 bytes after the last group of three, so each padding form
  // occurs; 256 covers every byte value.
  for (size_t n : {253u, 254u, 255u, 256u}) {
    EXPECT_EQ(zv::Base64::Decode(zv::Base64::Encode(all.substr(0, n))), all.substr(0, n));
  }
}

TEST(Base64, RefusesWhatIsNotPaddedBase64) {
  // Missing, misplaced or surplus padding, characters outside the alphabet, and two padded texts
  // joined together.
  for (const char* text :
       {"Zm9", "Zm=v", "Zg=A", "Zm9v====", "Zm 9v", "Zm9v\n", "Zm9-", "====", "Zg==Zg=="}) {
    EXPECT_FALSE(zv::Base64::Decode(text).has_value()) << text;
  }
}

}  // namespace
