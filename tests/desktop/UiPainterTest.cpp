// What the desktop player draws of the UI: objects with a rect in drawing order, images and
// labels at their screen rects, canvas-group alpha applied, sliders filled, and nothing of what
// is inactive, disabled, rectless or fully transparent.

#include "platform/desktop/UiPainter.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "ui/SceneJson.h"

namespace {

using Kind = zv::UiPainter::Primitive::Kind;
using zvtest::Node;
using zvtest::Part;
using zvtest::RectNode;
using zvtest::TestWorld;

// "Object:kind" for each primitive, in order.
std::vector<std::string> Order(const std::vector<zv::UiPainter::Primitive>& ps) {
  std::vector<std::string> out;
  for (const auto& p : ps) {
    // Names repeat when one object draws several primitives, as a slider with a background image
    // does.
    out.push_back(p.object->name + (p.kind == Kind::Quad ? ":quad" : ":label"));
  }
  return out;
}

TEST(UiPainter, DrawsImagesLabelsAndSlidersInHierarchyOrderWithGroupAlpha) {
  TestWorld tw;
  // Rects are x, y, width and height, with the position relative to the parent: Bar at (10, 20)
  // inside Hud at (100, 50) lands at (110, 70). Three children must draw nothing: NoRect has no
  // rect, Off is made inactive below, and Clear has alpha 0.
  tw.Load(nlohmann::json::array({RectNode(
      "Hud", {100, 50, 600, 400},
      {Part("CanvasGroup", {{"alpha", 0.5}}), Part("Image", {{"color", {0.2, 0.4, 0.6, 0.8}}})},
      {RectNode("Bar", {10, 20, 200, 30},
                {Part("Image", {{"color", {0, 0, 0, 1}}}),
                 Part("Slider", {{"minValue", 0}, {"maxValue", 4}, {"value", 1}})}),
       RectNode(
           "Title", {0, 0, 600, 60},
           {Part("Text", {{"text", "<b>Hello</b>"}, {"fontSize", 32}, {"color", {1, 1, 1, 1}}})}),
       Node("NoRect", {Part("Image")}), RectNode("Off", {0, 0, 10, 10}, {Part("Image")}),
       RectNode("Clear", {0, 0, 10, 10}, {Part("Image", {{"color", {1, 1, 1, 0}}})}),
       RectNode("Half", {0, 100, 300, 10}, {Part("Image", {{"fillAmount", 0.5}})})})}));
  tw.Find("Hud/Off")->SetActive(false);
  tw.Frames(1);

  const auto ps = zv::UiPainter::Collect(tw.world());
  // Bar appears twice, first its image and then the slider's fill, which has to come later to lie
  // on top. The indices used below rest on this order, so a mismatch ends the test here.
  ASSERT_EQ(Order(ps), (std::vector<std::string>{"Hud:quad", "Bar:quad", "Bar:quad", "Title:label",
                                                 "Half:quad"}));
  EXPECT_EQ(ps[0].rect, glm::vec4(100, 50, 600, 400));
  // 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(ps[0].color.w, 0.4f) << "the image's alpha times the group's";
  // The slider's fill: a quarter of the way from 0 to 4.
  EXPECT_EQ(ps[2].rect, glm::vec4(110, 70, 50, 30));
  // The fill takes its colour from the painter and not from Bar's black image; its alpha is the
  // group's 0.5.
  EXPECT_EQ(ps[2].color, glm::vec4(glm::vec3(zv::UiPainter::kSliderFill), 0.5f));
  // The markup tags are dropped from the text that gets drawn.
  EXPECT_EQ(ps[3].text, "Hello");
  EXPECT_EQ(ps[3].fontSize, 32);
  EXPECT_EQ(ps[3].color, glm::vec4(1, 1, 1, 0.5f));
  // Hud's y of 50 plus 100 gives 150, and half of the 300 width gives 150. The left edge stays
  // put.
  EXPECT_EQ(ps[4].rect, glm::vec4(100, 150, 150, 10)) << "filled halfway, from the left";
}

TEST(UiPainter, LabelsSitAcrossTheirRectAsTheirAlignmentSays) {
  TestWorld tw;
  // Plain names no alignment and so shows the default, the centre.
  tw.Load(nlohmann::json::array(
      {RectNode("Plain", {0, 0, 300, 40}, {Part("Text", {{"text", "centred"}})}),
       RectNode("Left", {0, 40, 300, 40}, {Part("Text", {{"text", "a"}, {"alignment", "Left"}})}),
       RectNode("Right", {0, 80, 300, 40},
                {Part("Text", {{"text", "b"}, {"alignment", "Right"}})})}));
  tw.Frames(1);
  const auto ps = zv::UiPainter::Collect(tw.world());
  ASSERT_EQ(ps.size(), 3u);
  // The value is the label's place across its rect as a share: 0 is the left edge, 0.5 the middle
  // and 1 the right edge.
  EXPECT_FLOAT_EQ(ps[0].align, 0.5f);
  EXPECT_FLOAT_EQ(ps[1].align, 0.0f);
  EXPECT_FLOAT_EQ(ps[2].align, 1.0f);
}

TEST(UiPainter, LaterScenesDrawOverEarlierOnesAndButtonsShowTheirState) {
  TestWorld tw;
  // The second load adds its scene beside this one, so both are drawn, in the order they were
  // loaded.
  tw.Load(nlohmann::json::array({RectNode("Back", {0, 0, 100, 100}, {Part("Image")})}), "First");
  tw.Load(nlohmann::json::array(
              {RectNode("Go", {0, 0, 50, 50},
                        {Part("Image", {{"color", {0.5, 0.5, 0.5, 1}}}), Part("Button")}),
               RectNode("Locked", {60, 0, 50, 50},
                        {Part("Image", {{"color", {0.5, 0.5, 0.5, 1}}}),
                         Part("Button", {{"interactable", false}})})}),
          "Second");
  tw.Frames(1);
  auto* go = tw.Get<zv::Button>("Go");
  ASSERT_NE(go, nullptr);

  const auto plain = zv::UiPainter::Collect(tw.world());
  ASSERT_EQ(Order(plain), (std::vector<std::string>{"Back:quad", "Go:quad", "Locked:quad"}));
  EXPECT_EQ(plain[1].color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  // Only the direction of the change is checked, so the amount of fading can be tuned freely.
  EXPECT_LT(plain[2].color.w, 1.0f) << "a button that takes no presses is faded";

  // The second argument is the button under the pointer. Nothing in the world changes between the
  // two calls, so any difference in colour comes from it alone.
  const auto hovered = zv::UiPainter::Collect(tw.world(), go);
  EXPECT_GT(hovered[1].color.x, 0.5f) << "the button under the pointer is lighter";
  // Hovering one button must leave the others as they were.
  EXPECT_EQ(hovered[2].color, plain[2].color);
}

}  // namespace
