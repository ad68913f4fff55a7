/*
 * Loads one scene twice and checks that the marked object of the first load outlives the second,
 * while its copy goes before the recorder on it wakes. The journal is cleared first, so its single
 * Services.Awake line belongs to the kept object.
 */
#include "platform/scene/KeepAcrossScenes.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

TEST(KeepAcrossScenes, TheFirstOfANameIsKeptALaterOneGoesBeforeItsComponentsWake) {
  zvtest::TestWorld tw;
  zvtest::Journal::Clear();
  tw.content().Scene("Main", R"([ { "name": "Services", "components": [
                                     { "type": "KeepAcrossScenes" },
                                     { "type": "TestRecorder" } ] },
                                   { "name": "Floor" } ])"_json);
  ASSERT_TRUE(tw.scenes().LoadSceneNow("Main"));
  zv::GameObject* kept = tw.Find("Services");
  ASSERT_TRUE(kept);
  // The object has left its own scene for the persistent one, so replacing Main does not take it
  // along.
  EXPECT_EQ(kept->scene(), tw->PersistentScene());
  ASSERT_TRUE(tw.scenes().LoadSceneNow("Main"));  // the scene again, as the single one
  tw.Frames(1);
  EXPECT_EQ(tw->FindObjectsOfType<zvtest::Recorder>().size(), 1u);
  EXPECT_EQ(zvtest::Journal::Matching("Services.Awake").size(), 1u) << "the copy woke up";
  EXPECT_EQ(tw.Find("Services"), kept);
  EXPECT_TRUE(tw.Find("Floor"));
}

}  // namespace
