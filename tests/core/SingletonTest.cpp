/*
 * Drives the lazy lookup of Singleton through its outcomes: making an object, adopting one from a
 * loaded scene, reporting a duplicate, and refusing once the instance was destroyed. Each is
 * judged by the reference that Instance returns and by the captured log. The singleton's state
 * outlives a test's world, so the fixture resets it around each test.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "platform/engine/LogCapture.h"
#include "platform/reflect/Registration.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Passing itself as the template argument gives this type its own Singleton instantiation, apart
// from those of other handlers.
class TestStoreHandler : public Singleton<TestStoreHandler> {};
ZV_REGISTER_COMPONENT(TestStoreHandler, "TestStoreHandler");

class SingletonTest : public ::testing::Test {
 protected:
  // Without a reset, the test that destroys its instance would leave later ones getting null. The
  // world is destroyed only after TearDown, so this reset also clears whatever that destruction
  // leaves behind.
  void SetUp() override { TestStoreHandler::ResetForNewRun(); }
  void TearDown() override { TestStoreHandler::ResetForNewRun(); }
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(SingletonTest, CreatesOneThatSurvivesSceneLoadsWhenNoneIsInTheScene) {
  zv::Ref<TestStoreHandler> a = TestStoreHandler::Instance();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->gameObject()->name, "~TestStoreHandler");
  EXPECT_TRUE(a->gameObject()->scene()->isPersistent());
  EXPECT_EQ(TestStoreHandler::Instance().Get(), a.Get()) << "the second call reuses it";
  // Two calls but one entry: only the creating call logs.
  ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
  // A result of 0 from rfind with start 0 means the text begins with this prefix; what follows it
  // is not compared.
  EXPECT_EQ(log.Entries()[0].text.rfind("[Singleton] An instance of TestStoreHandler is needed in "
                                        "the scene, so '~TestStoreHandler",
                                        0),
            0u)
      << log.Dump();
}

TEST_F(SingletonTest, UsesTheOneAlreadyInTheScene) {
  tw.Load(nlohmann::json::parse(
      R"([{ "name": "Store", "components": [{ "type": "TestStoreHandler" }] }])"));
  zv::Ref<TestStoreHandler> a = TestStoreHandler::Instance();
  EXPECT_EQ(a.Get(), tw.Get<TestStoreHandler>("Store"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "[Singleton] Using instance already created: Store"));
}

TEST_F(SingletonTest, TwoInTheScenesIsReportedAndTheFirstIsUsed) {
  tw.Load(nlohmann::json::parse(R"([
    { "name": "StoreA", "components": [{ "type": "TestStoreHandler" }] },
    { "name": "StoreB", "components": [{ "type": "TestStoreHandler" }] }])"));
  // StoreA comes first in the JSON, and it is still returned although the duplicate is logged as
  // an error.
  EXPECT_EQ(TestStoreHandler::Instance().Get(), tw.Get<TestStoreHandler>("StoreA"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Error,
                      "[Singleton] Something went really wrong  - there should never be more than "
                      "1 singleton! Reopenning the scene might fix it."))
      << log.Dump();
}

TEST_F(SingletonTest, NeverCreatedAgainOnceOneWasDestroyed) {
  zv::Scene* s = tw.Load(nlohmann::json::parse(
      R"([{ "name": "Store", "components": [{ "type": "TestStoreHandler" }] }])"));
  // This first lookup makes the singleton take hold of the object before its scene is unloaded.
  ASSERT_TRUE(TestStoreHandler::Instance());
  tw->UnloadScene(s);
  log.Clear();
  EXPECT_FALSE(TestStoreHandler::Instance());
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                      "[Singleton] Instance 'TestStoreHandler' already destroyed on application "
                      "quit. Won't create again - returning null."))
      << log.Dump();
}

}  // namespace
}  // namespace game
