// A hand poser as content sets it: its pose root and its own enabled flag.

#include "platform/ik/HandPoser.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using nlohmann::json;

TEST(HandPoser, ContentNamesItsPoseRootAndItsEnabledFlag) {
  zvtest::TestWorld tw;
  tw.Load(json::parse(R"([
    { "name": "Teacher", "children": [ { "name": "HandPose" } ],
      "components": [ { "type": "HandPoser", "poseRoot": { "ref": "Teacher/HandPose" },
                        "enabled": false } ] }
  ])"));
  auto* poser = tw.Get<zv::HandPoser>("Teacher");
  ASSERT_NE(poser, nullptr);
  EXPECT_EQ(poser->poseRoot.Get(), tw.Find("Teacher/HandPose")->transform());
  EXPECT_FALSE(poser->enabled());
  poser->SetEnabled(true);
  EXPECT_TRUE(poser->isActiveAndEnabled());
}

}  // namespace
