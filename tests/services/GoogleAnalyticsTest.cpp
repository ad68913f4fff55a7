// How each measurement tracker fills its fields, in both store variants.

#include "services/GoogleAnalytics.h"

#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/Prefs.h"
#include "services/GoogleAnalytics_Amazon.h"
#include "services/GoogleAnalytics_Android.h"
#include "services/GoogleAnalytics_iOS.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Every tracker starts with these scene values.
nlohmann::json TrackerScene() {
  // These values differ from what the settings supply, so a test can tell a field that was filled
  // in from one that kept its scene value.
  nlohmann::json values = {{"propertyID", "UA-000000001-99"},
                           {"bundleID", "scene.bundle"},
                           {"appName", "Scene Name"},
                           {"appVersion", "7"},
                           {"screenRes", "1x1"},
                           {"clientID", "scene-client"}};
  nlohmann::json objects = nlohmann::json::array();
  for (const char* type : {"GoogleAnalytics", "GoogleAnalytics_Android", "GoogleAnalytics_Amazon",
                           "GoogleAnalytics_iOS"}) {
    // Each object is named after its component type, which lets the test find a tracker by the
    // type name alone.
    nlohmann::json component = values;
    component["type"] = type;
    objects.push_back({{"name", type}, {"components", {component}}});
  }
  return objects;
}

struct Expected {
  const char* tracker;
  // Value of the AmazonAds preference, written before the scene loads; it selects the store
  // variant.
  int amazonAds;
  const char* propertyAtStart;  // after the first frame
  const char* propertyLater;    // 3 s later
  const char* appVersion;
};

class TrackerFields : public ::testing::TestWithParam<Expected> {};

// All four trackers are loaded for every row, so the one under test is checked with the others
// running beside it.
TEST_P(TrackerFields, FilledWhenFirstEnabledAndThreeSecondsLater) {
  const Expected& e = GetParam();
  zvtest::TestWorld tw;
  zv::ContentErrors errors;
  auto settings = zv::PlatformSettings::Parse(zvtest::TempContent::DefaultPlatform(), errors);
  ASSERT_TRUE(settings);
  // Must come before the scene loads, because GoogleAnalytics takes its name, bundle and property
  // from these ids by the first frame.
  AddIds::Fill(*settings);
  zv::Prefs::SetInt("AmazonAds", e.amazonAds);
  tw.Load(TrackerScene());
  tw.Frames(1);
  auto* tracker = tw.Find(e.tracker)->GetComponent<MeasurementTracker>();
  ASSERT_TRUE(tracker);
  EXPECT_EQ(tracker->propertyID, e.propertyAtStart);
  EXPECT_EQ(tracker->appVersion, e.appVersion);
  EXPECT_EQ(tracker->screenRes, "1280x720");
  // The scene value has 12 characters, so a length of 32 shows that every tracker replaces it with
  // an id of its own.
  EXPECT_EQ(tracker->clientID.size(), 32u) << tracker->clientID;
  // Bundle and name come from the ids for GoogleAnalytics alone, and for both values of AmazonAds,
  // unlike its property and version.
  const bool fromIds = std::string(e.tracker) == "GoogleAnalytics";
  EXPECT_EQ(tracker->bundleID, fromIds ? "com.quindle.zelvora" : "scene.bundle");
  EXPECT_EQ(tracker->appName, fromIds ? "Zelvora" : "Scene Name");
  // The two steps close in on the 3 s mark: at 2.9 s the property must be unchanged, at 3.1 s the
  // later value must be there.
  tw.Seconds(2.9);
  EXPECT_EQ(tracker->propertyID, e.propertyAtStart);
  tw.Seconds(0.2);
  EXPECT_EQ(tracker->propertyID, e.propertyLater);
}

// GoogleAnalytics takes the configured property and version only with AmazonAds 0. After 3 s the
// Android tracker changes its property with AmazonAds 1, the Amazon one with 0 and the iOS one
// with both.
INSTANTIATE_TEST_SUITE_P(
    BothVariants, TrackerFields,
    ::testing::Values(
        Expected{"GoogleAnalytics", 0, "UA-123456789-01", "UA-123456789-01", "21"},
        Expected{"GoogleAnalytics", 1, "UA-000000001-99", "UA-000000001-99", "7"},
        Expected{"GoogleAnalytics_Android", 0, "UA-000000001-99", "UA-000000001-99", "7"},
        Expected{"GoogleAnalytics_Android", 1, "UA-000000001-99", "00-00000000-0", "7"},
        Expected{"GoogleAnalytics_Amazon", 0, "UA-000000001-99", "00-00000000-0", "7"},
        Expected{"GoogleAnalytics_Amazon", 1, "UA-000000001-99", "UA-000000001-99", "7"},
        Expected{"GoogleAnalytics_iOS", 0, "UA-000000001-99", "00-00000000-0", "7"},
        Expected{"GoogleAnalytics_iOS", 1, "UA-000000001-99", "00-00000000-0", "7"}),
    [](const auto& info) {
      return std::string(info.param.tracker) + "_AmazonAds" + std::to_string(info.param.amazonAds);
    });

// B is created after A with a second GoogleAnalytics, yet the instance stays on A. The Android
// tracker on A has its own instance, separate from the GoogleAnalytics one.
TEST(GoogleAnalyticsInstances, EachTrackerKeepsTheFirstOneCreated) {
  zvtest::TestWorld tw;
  tw.Load(R"([ { "name": "A", "components": [ { "type": "GoogleAnalytics" },
                                              { "type": "GoogleAnalytics_Android" } ] },
               { "name": "B", "components": [ { "type": "GoogleAnalytics" } ] } ])"_json);
  EXPECT_EQ(GoogleAnalytics::Instance()->gameObject()->name, "A");
  EXPECT_EQ(GoogleAnalytics_Android::Instance()->gameObject()->name, "A");
}

}  // namespace
}  // namespace game
