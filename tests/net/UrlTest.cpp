/*
 * Runs tables of good and bad text through the query escaping and the two address checks. Both
 * checks judge the whole string, so a valid start does not excuse what follows it.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace {

TEST(Url, EscapeQueryKeepsOnlyUnreservedCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"In MainMenu", "In%20MainMenu"},
      {"a-b.c_d~e", "a-b.c_d~e"},
      {"x&y=z?#", "x%26y%3Dz%3F%23"},
      {"100%", "100%25"},
      {"a+b/c", "a%2Bb%2Fc"},
      {"Zelvöra", "Zelv%C3%B6ra"},
      {"", ""},
  };
  // Escaping works on UTF-8 bytes, not on characters: the single letter ö is two bytes and becomes
  // %C3%B6.
  for (const auto& [text, escaped] : cases) EXPECT_EQ(zv::Url::EscapeQuery(text), escaped) << text;
}

TEST(Url, IsHttp) {
  for (const char* ok : {"http://a", "https://example.org/x?y=1", "HTTPS://Host:8080/"}) {
    EXPECT_TRUE(zv::Url::IsHttp(ok)) << ok;
  }
  // Besides other schemes, this covers a missing host and white space at the start or inside.
  for (const char* bad :
       {"", "http://", "https:///path", "ftp://a", "file:///etc/passwd", "javascript:alert(1)",
        "http://a b", "http://a\nb", "httpx://a", " http://a"}) {
    EXPECT_FALSE(zv::Url::IsHttp(bad)) << bad;
  }
}

TEST(Url, IsIpAddressTakesBareAddressesOnly) {
  for (const char* ok : {"203.0.113.7", "127.0.0.1", "::1", "2001:db8::42", "::ffff:10.0.0.1"}) {
    EXPECT_TRUE(zv::Url::IsIpAddress(ok)) << ok;
  }
  // Ports, brackets, paths and even a trailing newline disqualify an otherwise valid address.
  for (const char* bad :
       {"", "203.0.113.7\n", " 203.0.113.7", "203.0.113", "256.1.1.1", "evil.example.org/",
        "1.2.3.4/../../admin", "1.2.3.4?x=", "[::1]", "1.2.3.4:80", "<html>"}) {
    EXPECT_FALSE(zv::Url::IsIpAddress(bad)) << bad;
  }
}

}  // namespace
