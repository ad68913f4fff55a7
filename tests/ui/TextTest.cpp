// Labels: the markup the player never sees, and what content sets on a label.

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using zv::Text;

// Each tag is judged by itself, without pairing: "<color>" lacks its value and stays, yet the
// "</color>" after it is removed. A value on a tag that takes none, as in "<b=1>", makes it
// ordinary text, and so does a missing ">".
TEST(UiText, StripRichTextRemovesKnownTagsOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Plain text", "Plain text"},
      {"<b>Bold</b> and <i>italic</i>", "Bold and italic"},
      {"<size=20><color=#ff0000ff>Red</color></size>", "Red"},
      {"<color=red>a</color><color=\"blue\">b</color>", "ab"},
      {"Coins: <quad material=1 size=20 x=0.1 y=0.1 width=0.5 height=0.5>", "Coins: "},
      {"<material=2>m</material>", "m"},
      // Not markup: shown as written.
      {"I <3 school", "I <3 school"},
      {"a < b and c > d", "a < b and c > d"},
      {"<b", "<b"},
      {"<u>under</u>", "<u>under</u>"},
      {"<color>no value</color>", "<color>no value"},
      {"<b=1>x", "<b=1>x"},
      {"</b=1>", "</b=1>"},
      {"<>", "<>"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text::StripRichText(c.in), c.out) << c.in;
}

// Title doesn't set richText and still loses its tags, so markup is on by default; Raw turns it
// off and gets the same string back untouched. The colour's fourth number is its alpha, kept at
// 0.5.
TEST(UiText, DisplayTextKeepsTheMarkupWhenRichTextIsOff) {
  zvtest::TestWorld tw;
  tw.Load({{{"name", "Title"},
            {"components",
             {{{"type", "Text"},
               {"text", "<b>Hello</b>"},
               {"color", {1, 0, 0, 0.5}},
               {"fontSize", 32}}}}},
           {{"name", "Raw"},
            {"components", {{{"type", "Text"}, {"text", "<b>Hello</b>"}, {"richText", false}}}}}});
  const Text* title = tw.Get<Text>("Title");
  EXPECT_EQ(title->displayText(), "Hello");
  EXPECT_EQ(title->color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(title->fontSize, 32);
  EXPECT_EQ(tw.Get<Text>("Raw")->displayText(), "<b>Hello</b>");
}

}  // namespace
