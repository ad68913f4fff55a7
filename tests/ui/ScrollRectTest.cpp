// Scroll views: the vertical position moves the content's rect between its top and bottom stops.

#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using zv::ScrollRect;
using Json = nlohmann::json;

// A 100 px tall viewport over content `contentHeight` tall, scrolled to `position`.
Json List(float contentHeight, float position) {
  // The ref points at the list's own child, so it can resolve only once that child exists.
  return {{{"name", "List"},
           {"rect", {0, 0, 200, 100}},
           {"components",
            {{{"type", "ScrollRect"},
              {"content", {{"ref", "List/Content"}}},
              {"verticalNormalizedPosition", position}}}},
           {"children", {{{"name", "Content"}, {"rect", {0, 0, 200, contentHeight}}}}}}};
}

// Content of 300 in a viewport of 100 has 200 to travel, and y is -(1 - position) * 200: position
// 1 gives 0 (top), 0.5 gives -100 and 0 gives -200.
TEST(UiScrollRect, PositionMovesTheContentBetweenItsStops) {
  zvtest::TestWorld tw;
  tw.Load(List(300, 0));
  auto* scroll = tw.Get<ScrollRect>("List");
  zv::RectTransform* content = zv::RectTransform::Of(*tw.Find("List/Content"));
  EXPECT_FLOAT_EQ(content->rect.y, -200) << "content's position applies once its ref resolves";

  const struct {
    float in, position, y;
  } cases[] = {{1, 1, 0}, {0.5f, 0.5f, -100}, {0, 0, -200}, {2, 1, 0}, {-1, 0, -200}};
  for (const auto& c : cases) {
    // Positions outside 0..1 are clamped before they are stored, so 2 reads back as 1.
    scroll->SetVerticalNormalizedPosition(c.in);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), c.position) << c.in;
    EXPECT_FLOAT_EQ(content->rect.y, c.y) << c.in;
  }
}

// With 80 in a viewport of 100 the travel would be -20, and position 0 would push the content down
// to y = 20; it is held at 0 instead.
TEST(UiScrollRect, ContentNoTallerThanTheViewportStaysAtTheTop) {
  zvtest::TestWorld tw;
  tw.Load(List(80, 0));
  EXPECT_FLOAT_EQ(zv::RectTransform::Of(*tw.Find("List/Content"))->rect.y, 0);
}

}  // namespace
