/*
 * Checks, by tables of input and expected result, how key=integer settings and WIDTHxHEIGHT screen
 * sizes are parsed. Each row runs with a fresh error string; a good row is compared with the
 * parsed value, and a bad one must give no value. Only the settings test also requires an error
 * text on failure.
 */
#include "app/CommandLine.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ParseSetting) {
  struct Case {
    const char* text;
    bool ok;
    const char* key;
    int value;
  };
  // Both limits of int pass, and 2147483648, one past INT_MAX, is refused rather than wrapped. The
  // key and value of failing rows are not compared.
  const Case cases[] = {
      {"coin=1000", true, "coin", 1000},
      {"level=-3", true, "level", -3},
      {"a.b_c=0", true, "a.b_c", 0},
      {"x=2147483647", true, "x", INT_MAX},
      {"x=-2147483648", true, "x", INT_MIN},
      {"eq=1=2", false, "", 0},  // the value is "1=2"
      {"coin", false, "", 0},
      {"=5", false, "", 0},
      {"coin=", false, "", 0},
      {"coin=1.5", false, "", 0},
      {"coin=12abc", false, "", 0},
      {"coin= 1", false, "", 0},
      {"x=2147483648", false, "", 0},
      {"my coin=1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto parsed = app::CommandLine::ParseSetting(c.text, error);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->first, c.key);
      EXPECT_EQ(parsed->second, c.value);
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(CommandLine, ParseScreen) {
  // Each side may be 1 through 16384, so 0 and 16385 fail, and the separator is a lower-case x
  // only.
  const std::tuple<const char*, bool, int, int> cases[] = {
      {"1280x720", true, 1280, 720},
      {"1x1", true, 1, 1},
      {"16384x16384", true, 16384, 16384},
      {"0x720", false, 0, 0},
      {"1280x0", false, 0, 0},
      {"16385x10", false, 0, 0},
      {"-5x10", false, 0, 0},
      {"1280", false, 0, 0},
      {"1280x", false, 0, 0},
      {"x720", false, 0, 0},
      {"12 80x720", false, 0, 0},
      {"1280X720", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& [text, ok, w, h] : cases) {
    std::string error;
    const auto parsed = app::CommandLine::ParseScreen(text, error);
    ASSERT_EQ(parsed.has_value(), ok) << text;
    if (parsed) {
      EXPECT_EQ(*parsed, std::make_pair(w, h));
    }
  }
}

}  // namespace
