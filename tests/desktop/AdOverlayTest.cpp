// What the desktop player shows of the simulated ad network and how the player closes a
// full-screen ad: the close button or Escape, nothing else, and never by itself.

#include "platform/desktop/AdOverlay.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "support/TestWorld.h"

namespace zv {
namespace {

using Kind = AdOverlay::Panel::Kind;

// Gives each test a world with a simulated ad network in it. Tests act on the network or on the
// overlay, let time pass, then look at the overlay's panels and the log.
class AdOverlayTest : public ::testing::Test {
 protected:
  AdOverlayTest() : network_(tw_->AddSystem<SimulatedAdNetwork>(SimulatedAdNetwork::Settings{})) {}

  // Loads and shows an interstitial, as the game's manager does.
  void ShowInterstitial() {
    // An ad must finish loading before it can be shown; one simulated second is enough here.
    // Loading alone must not block the game.
    network_.Load(AdFormat::Interstitial, "inter");
    tw_.Seconds(1);
    // A failed ASSERT returns from this helper only, so the calling test would still go on.
    ASSERT_TRUE(AdOverlay::Blocking(tw_.world()) == false);
    network_.Show(AdFormat::Interstitial, "inter");
    tw_.Frames(1);
  }
  [[nodiscard]] int Closed() const {
    int n = 0;
    // The comparison adds 0 or 1. Counting instead of searching lets a test catch an ad that
    // reports its closing twice.
    for (const auto& e : log_.Entries()) n += e.text == "ad interstitial closed inter";
    return n;
  }
  [[nodiscard]] glm::vec2 Screen() {
    return {tw_.world().project().screenWidth, tw_.world().project().screenHeight};
  }

  // Must stay declared before network_: members are initialised in declaration order, and network_
  // is bound to a system that this world creates.
  zvtest::TestWorld tw_;
  LogCapture log_;
  SimulatedAdNetwork& network_;
};

TEST_F(AdOverlayTest, AFullScreenAdStaysUntilItsCloseButtonAndTakesEveryClick) {
  ShowInterstitial();
  tw_.Seconds(10);  // far past the headless close time: the player closes it here
  ASSERT_TRUE(AdOverlay::Blocking(tw_.world()));
  const auto panels = AdOverlay::Collect(tw_.world());
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].kind, Kind::Fullscreen);
  // Rects are x, y, width and height, so this one covers the whole screen.
  EXPECT_EQ(panels[0].rect, glm::vec4(0, 0, Screen().x, Screen().y));
  EXPECT_EQ(panels[0].adUnitId, "inter");

  // Click returns whether the overlay used the click, not whether the ad closed: here it is true
  // and the ad stays.
  EXPECT_TRUE(AdOverlay::Click(tw_.world(), Screen() * 0.5f)) << "the ad takes the click";
  EXPECT_TRUE(AdOverlay::Blocking(tw_.world()));
  const glm::vec4 close = AdOverlay::CloseButton(Screen());
  // Five pixels in from the button's top-left corner is inside it.
  EXPECT_TRUE(AdOverlay::Click(tw_.world(), glm::vec2(close.x + 5, close.y + 5)));
  EXPECT_FALSE(AdOverlay::Blocking(tw_.world()));
  EXPECT_EQ(Closed(), 1);
  tw_.Frames(2);
  EXPECT_FALSE(AdOverlay::Click(tw_.world(), Screen() * 0.5f)) << "no ad: the game's click";
}

TEST_F(AdOverlayTest, EscapeClosesAFullScreenAdAndIsTheGamesOtherwise) {
  // Escape also reports whether it was used. With no ad up it returns false, which leaves the key
  // to the game.
  EXPECT_FALSE(AdOverlay::Escape(tw_.world()));
  ShowInterstitial();
  EXPECT_TRUE(AdOverlay::Escape(tw_.world()));
  EXPECT_FALSE(AdOverlay::Blocking(tw_.world()));
  EXPECT_EQ(Closed(), 1);
  EXPECT_FALSE(AdOverlay::Escape(tw_.world()));
}

TEST_F(AdOverlayTest, BannersAndRectanglesShowAtTheirPositionsOnceLoadedAndAskedFor) {
  network_.Create(AdFormat::Banner, "banner", AdPosition::TopCenter);
  network_.Create(AdFormat::Mrec, "mrec", AdPosition::CenterLeft);
  // Show is called before loading has finished and is not repeated, so the network has to remember
  // the request until the ad arrives.
  network_.Show(AdFormat::Banner, "banner");
  network_.Show(AdFormat::Mrec, "mrec");
  EXPECT_TRUE(AdOverlay::Collect(tw_.world()).empty()) << "still loading";
  tw_.Seconds(1);
  auto panels = AdOverlay::Collect(tw_.world());
  ASSERT_EQ(panels.size(), 2u);
  for (const auto& p : panels) {
    if (p.kind == Kind::Banner) {
      // The left edge plus half the width is the panel's centre, which must match the screen's.
      EXPECT_FLOAT_EQ(p.rect.x + p.rect[2] * 0.5f, Screen().x * 0.5f) << "centred";
      EXPECT_LT(p.rect.y, 20.0f) << "at the top";
    } else {
      EXPECT_EQ(p.kind, Kind::Mrec);
      EXPECT_LT(p.rect.x, 20.0f) << "at the left";
      EXPECT_FLOAT_EQ(p.rect.y + p.rect[3] * 0.5f, Screen().y * 0.5f);
    }
  }
  EXPECT_FALSE(AdOverlay::Blocking(tw_.world())) << "banners leave the game its input";
  // No frame runs between hiding and collecting, so the panel has to go at once.
  network_.Hide(AdFormat::Banner, "banner");
  panels = AdOverlay::Collect(tw_.world());
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].kind, Kind::Mrec);
}

TEST_F(AdOverlayTest, ABannerThatDoesNotFillShowsNothing) {
  // Set before Create so that the banner's load already finds no ad. The second waited below is as
  // long as the one that brings panels up in the test above, so an empty result is not just a slow
  // load.
  network_.SetFill(AdFormat::Banner, false);
  network_.Create(AdFormat::Banner, "banner", AdPosition::BottomCenter);
  network_.Show(AdFormat::Banner, "banner");
  tw_.Seconds(1);
  EXPECT_TRUE(AdOverlay::Collect(tw_.world()).empty());
}

}  // namespace
}  // namespace zv
