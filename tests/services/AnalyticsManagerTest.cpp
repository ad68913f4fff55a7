/*
 * Checks how event names are cleaned and how the manager starts up and sends events, using an
 * in-memory analytics service in a small test world. Install has to come before Load, because the
 * manager does its start-up work against the current service in the one frame that Load runs.
 * Install hands the service over and returns a reference, through which the tests read the events,
 * handlers and log level.
 */
#include "services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/MemoryAnalytics.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(AnalyticsManagerFilter, EventNames) {
  // In "Activity (1) Activity Start" the space and the bracket before the 1 give one underscore
  // each, hence two in a row. In "a--//b" the four signs are one run and give a single one. "3rd"
  // loses its digit because it leads the text, while an underscore in front stays.
  const std::pair<std::string, std::string> cases[] = {
      {"In Character Selection", "In_Character_Selection"},
      {"Clicked On Level0", "Clicked_On_Level0"},
      {"Activity (1) Activity Start", "Activity__1__Activity_Start"},
      {"3rd Grade Test!", "rd_Grade_Test_"},
      {"Level-2 Activity Failed", "Level_2_Activity_Failed"},
      // Only the leading dots, digits and spaces go; the same characters later stay or become "_".
      {"  .42 Word", "Word"},
      {"v1.2 beta 3", "v1_2_beta_3"},
      {"... 123", ""},
      {"", ""},
      // A run of non-ASCII letters (several bytes each) is one "_"; a space next to it is its own.
      {"Caf\u00e9 Ol\u00e9", "Caf__Ol_"},
      {"\u0423\u0440\u043e\u043a", "_"},
      {"a--//b", "a_b"},
      {"tab\there", "tab_here"},
      {"already_fine_9", "already_fine_9"},
      {"_lead", "_lead"},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(AnalyticsManager::Filter(text), name) << text;
}

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  // The status is set before the handover, so it is in place when the manager asks for it at
  // start-up.
  zv::MemoryAnalytics& Install(zv::DependencyStatus status) {
    auto service = std::make_unique<zv::MemoryAnalytics>();
    service->status = status;
    // Taken before the move, which leaves the pointer empty. The object itself stays where it is,
    // so the reference remains good while the service is installed.
    zv::MemoryAnalytics& ref = *service;
    zv::AnalyticsService::SetCurrent(tw_.world(), std::move(service));
    return ref;
  }
  AnalyticsManager* Load() {
    // The GameManager object is there for the test that sends an event through its wrapper; the
    // other tests do not touch it.
    tw_.Load(R"([ { "name": "Services", "components": [ { "type": "AnalyticsManager" } ] },
                  { "name": "GameManager", "components": [ { "type": "GameManager" } ] } ])"_json);
    tw_.Frames(1);  // first enabled: the service starts
    return tw_.Get<AnalyticsManager>("Services");
  }

  zvtest::TestWorld tw_;
  zv::LogCapture log_;
};

TEST_F(AnalyticsManagerTest, ScreensAreFilteredLoggedAndSentWithoutParameters) {
  zv::MemoryAnalytics& service = Install(zv::DependencyStatus::Available);
  AnalyticsManager* manager = Load();
  ASSERT_TRUE(manager);
  EXPECT_EQ(AnalyticsManager::Instance().Get(), manager);
  manager->LogScreen("In MainMenu");
  // Exactly one event: the start-up sends none of its own.
  ASSERT_EQ(service.events.size(), 1u);
  EXPECT_EQ(service.events[0].name, "In_MainMenu");
  EXPECT_TRUE(service.events[0].params.empty());
  EXPECT_TRUE(log_.Has(zv::LogLevel::Info, "In_MainMenu")) << log_.Dump();
  EXPECT_TRUE(log_.Has(zv::LogLevel::Service, "analytics-event In_MainMenu")) << log_.Dump();
}

TEST_F(AnalyticsManagerTest, TheGameManagerWrapperReachesIt) {
  zv::MemoryAnalytics& service = Install(zv::DependencyStatus::Available);
  Load();
  tw_.Get<GameManager>("GameManager")->GoogleAnalytic("Activity 2 Activity Completed");
  ASSERT_EQ(service.events.size(), 1u);
  // The spaces are replaced here too, so the wrapper's text goes through the same filter as
  // LogScreen's.
  EXPECT_EQ(service.events[0].name, "Activity_2_Activity_Completed");
}

TEST_F(AnalyticsManagerTest, StartUpSubscribesTheMessagingHandlersWhenAllIsAvailable) {
  zv::MemoryAnalytics& service = Install(zv::DependencyStatus::Available);
  Load();
  EXPECT_EQ(service.logLevel, zv::AnalyticsLogLevel::Debug);
  EXPECT_EQ(service.defaultAppCalls, 1);
  EXPECT_EQ(service.tokenHandlers(), 1u);
  EXPECT_EQ(service.messageHandlers(), 1u);
  // The log may say that a token arrived but must not hold its value; the check on the whole dump
  // below covers entries of any level.
  service.RaiseToken("tok-3f9a-secret");
  service.RaiseMessage({"promo-sender", {}});
  EXPECT_TRUE(log_.Has(zv::LogLevel::Info, "Received FCM Registration Token: ")) << log_.Dump();
  EXPECT_EQ(log_.Dump().find("tok-3f9a-secret"), std::string::npos) << "the token was logged";
  EXPECT_TRUE(log_.Has(zv::LogLevel::Info, "Received FCM a new message from: promo-sender"));
}

TEST_F(AnalyticsManagerTest, MissingDependenciesAreOneErrorAndEventsStillGoOut) {
  zv::MemoryAnalytics& service = Install(zv::DependencyStatus::UnavailableMissing);
  AnalyticsManager* manager = Load();
  EXPECT_EQ(log_.Count(zv::LogLevel::Error,
                       "Could not resolve all Firebase dependencies: UnavailableMissing"),
            1)
      << log_.Dump();
  // Without the dependencies the messaging handlers are not subscribed, but the log level is still
  // set and events are still sent.
  EXPECT_EQ(service.tokenHandlers(), 0u);
  EXPECT_EQ(service.logLevel, zv::AnalyticsLogLevel::Debug);
  manager->LogScreen("In Level Selection");
  ASSERT_EQ(service.events.size(), 1u);
  EXPECT_EQ(service.events[0].name, "In_Level_Selection");
}

}  // namespace
}  // namespace game
