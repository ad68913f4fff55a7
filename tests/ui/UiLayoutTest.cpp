// Screen layout and pointer hits: rects nest, transforms shift and scale them, and a press goes to
// the topmost target's button, or nowhere when something without one lies on top.

#include "platform/ui/UiLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/SceneJson.h"

namespace {

using zv::UiLayout;
using zvtest::Node;
using zvtest::Part;
using zvtest::RectNode;
using zvtest::TestWorld;
using Json = nlohmann::json;

// Makes an object under `parent`, or a root when that is null. Without a rect it gets no
// RectTransform at all, which is what lets it fill its parent.
zv::GameObject* Make(TestWorld& tw, const std::string& name, zv::GameObject* parent,
                     std::optional<glm::vec4> rect = std::nullopt) {
  zv::GameObject* o = tw->CreateGameObject(name);
  if (parent) o->transform()->SetParent(parent->transform());
  if (rect) o->AddComponent<zv::RectTransform>()->rect = *rect;
  return o;
}

TEST(UiLayout, RectsNestAndObjectsWithoutOneFillTheirParent) {
  TestWorld tw;
  zv::GameObject* screen = Make(tw, "Canvas", nullptr);
  zv::GameObject* panel = Make(tw, "Panel", screen, glm::vec4(100, 50, 400, 300));
  zv::GameObject* row = Make(tw, "Row", panel, glm::vec4(10, 20, 100, 40));
  zv::GameObject* fill = Make(tw, "Fill", panel);
  const zv::ProjectSettings& p = tw->project();
  // With neither a rect nor a parent, the object covers the whole screen of the project settings.
  EXPECT_EQ(UiLayout::ScreenRect(*screen), glm::vec4(0, 0, p.screenWidth, p.screenHeight));
  // Offsets add up along the parents: 100 + 10 and 50 + 20. The size is the row's own.
  EXPECT_EQ(UiLayout::ScreenRect(*row), glm::vec4(110, 70, 100, 40));
  EXPECT_EQ(UiLayout::ScreenRect(*fill), glm::vec4(100, 50, 400, 300));
}

// Points scale about the popup's centre, (100, 50). At scale 2 its left edge goes to 100 - 100 * 2
// = -100, and the corner starts there too with its size doubled. Scale 0 collapses both onto the
// centre. At -1 the corner's span 0..50 turns into 150..200, reported with a positive width.
TEST(UiLayout, LocalPositionShiftsAndLocalScaleGrowsAboutTheCentreChildrenIncluded) {
  TestWorld tw;
  zv::GameObject* popup = Make(tw, "Popup", nullptr, glm::vec4(0, 0, 200, 100));
  zv::GameObject* corner = Make(tw, "Corner", popup, glm::vec4(0, 0, 50, 50));
  zv::Transform* t = popup->transform();

  const struct {
    glm::vec3 position, scale;
    glm::vec4 popup, corner;
  } cases[] = {
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 200, 100}, {0, 0, 50, 50}},
      {{10, 5, 0}, {1, 1, 1}, {10, 5, 200, 100}, {10, 5, 50, 50}},
      {{0, 0, 0}, {2, 2, 1}, {-100, -50, 400, 200}, {-100, -50, 100, 100}},
      {{0, 0, 0}, {0, 0, 1}, {100, 50, 0, 0}, {100, 50, 0, 0}},
      // Mirrored: the same pixels, the child on the other side.
      {{0, 0, 0}, {-1, 1, 1}, {0, 0, 200, 100}, {150, 0, 50, 50}},
  };
  for (const auto& c : cases) {
    // Position and scale are both written in each case, so none inherits from the one before.
    t->localPosition = c.position;
    t->localScale = c.scale;
    EXPECT_EQ(UiLayout::ScreenRect(*popup), c.popup) << "scale " << c.scale.x;
    EXPECT_EQ(UiLayout::ScreenRect(*corner), c.corner) << "scale " << c.scale.x;
  }
}

// The right and bottom edges, 10 + 20 = 30, are outside. Two rects that share an edge therefore
// don't both claim a point on it, and a rect of zero size contains nothing, not even its own
// corner.
TEST(UiLayout, ContainsTakesTheTopLeftEdgesOnly) {
  const glm::vec4 r(10, 10, 20, 20);
  EXPECT_TRUE(UiLayout::Contains(r, {10, 10}));
  EXPECT_TRUE(UiLayout::Contains(r, {29.9f, 29.9f}));
  EXPECT_FALSE(UiLayout::Contains(r, {30, 15}));
  EXPECT_FALSE(UiLayout::Contains(r, {15, 30}));
  EXPECT_FALSE(UiLayout::Contains(glm::vec4(10, 10, 0, 0), {10, 10}));
}

// Overlapping targets in drawing order (later siblings on top).
class UiLayoutHits : public ::testing::Test {
 protected:
  void SetUp() override {
    const Json button = Part("Button");
    // Glass and Ghost lie over Back and Front but must let hits through: Glass by its own
    // raycastTarget, Ghost by a CanvasGroup whose setting also covers the image below it. The
    // remaining pairs share one rect each, with the later sibling covering the earlier.
    tw.Load(Json::array({Node(
        "Canvas", Json::array(),
        {RectNode("Back", {0, 0, 200, 200}, {button}),
         RectNode("Front", {100, 100, 200, 200}, {button},
                  {RectNode("Label", {0, 0, 50, 20}, {Part("Text")})}),
         RectNode("Glass", {0, 0, 400, 400}, {Part("Image", {{"raycastTarget", false}})}),
         RectNode("Ghost", {0, 0, 400, 400}, {Part("CanvasGroup", {{"blocksRaycasts", false}})},
                  {RectNode("GhostImage", {0, 0, 400, 400}, {Part("Image")})}),
         RectNode("UnderCover", {500, 0, 100, 100}, {button}),
         RectNode("Cover", {500, 0, 100, 100}, {Part("Image")}),
         RectNode("Hidden", {700, 0, 100, 100}, {button}),
         RectNode("LockedBelow", {900, 0, 100, 100}, {button}),
         RectNode("Locked", {900, 0, 100, 100}, {Part("Button", {{"interactable", false}})})})}));
    tw.Find("Canvas/Hidden")->SetActive(false);
  }

  // Gives a miss a printable name, so that hits and misses compare as strings in one table.
  [[nodiscard]] std::string NameOf(const zv::GameObject* o) const { return o ? o->name : "-"; }

  TestWorld tw;
};

// The target is found first, and the button is then looked for on it and its ancestors, not among
// what lies beneath. Label spans (100, 100) to (150, 120), so (110, 105) hits it and the press
// climbs to Front. Cover has no button above it, so UnderCover is not tried.
TEST_F(UiLayoutHits, TheTopmostTargetTakesTheHitAndItsNearestButtonThePress) {
  const struct {
    glm::vec2 point;
    const char* target;
    const char* button;
  } cases[] = {
      {{50, 50}, "Back", "Back"},
      {{150, 150}, "Front", "Front"},  // overlap: the later sibling is on top
      {{299, 299}, "Front", "Front"},
      {{300, 300}, "-", "-"},          // right and bottom edges are outside
      {{110, 105}, "Label", "Front"},  // a label passes its hit to its button
      {{550, 50}, "Cover", "-"},       // a panel without a button hides the one below
      {{750, 50}, "-", "-"},           // inactive
      {{950, 50}, "Locked", "Locked"},
      {{1200, 700}, "-", "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameOf(UiLayout::Raycast(tw.world(), c.point)), c.target)
        << c.point.x << "," << c.point.y;
    zv::Button* b = UiLayout::ButtonAt(tw.world(), c.point);
    EXPECT_EQ(NameOf(b ? b->gameObject() : nullptr), c.button) << c.point.x << "," << c.point.y;
  }
}

// Locked and LockedBelow share a rect. The locked button still takes the hit, so Click returns
// false and the one below is not pressed. False thus stands for both a locked button and an empty
// spot.
TEST_F(UiLayoutHits, ClickPressesTheButtonOnTopAndALockedOneEatsTheClick) {
  int back = 0, below = 0;
  tw.Get<zv::Button>("Canvas/Back")->onClick.AddListener([&] { ++back; });
  tw.Get<zv::Button>("Canvas/LockedBelow")->onClick.AddListener([&] { ++below; });
  EXPECT_TRUE(UiLayout::Click(tw.world(), {50, 50}));
  EXPECT_FALSE(UiLayout::Click(tw.world(), {950, 50}));
  EXPECT_FALSE(UiLayout::Click(tw.world(), {1200, 700}));
  EXPECT_EQ(back, 1);
  EXPECT_EQ(below, 0);
}

TEST_F(UiLayoutHits, ALaterSceneLiesOverEarlierOnes) {
  // Loaded as a second scene beside the fixture's. Its full-screen image has no button, so the
  // point that used to press Back now finds a target but nothing to press.
  tw.Load(Json::array({RectNode("Curtain", {0, 0, 1280, 720}, {Part("Image")})}), "Popup");
  EXPECT_EQ(NameOf(UiLayout::Raycast(tw.world(), {50, 50})), "Curtain");
  EXPECT_EQ(UiLayout::ButtonAt(tw.world(), {50, 50}), nullptr);
}

}  // namespace
