// An icon names one of the shapes the game draws; any other name is a content error at its path,
// so a misspelt icon is caught when the scene is built instead of leaving an empty spot.

#include "platform/ui/Icon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

TEST(Icon, ItsShapeIsOneOfTheDrawnShapes) {
  for (const char* shape : {"coin", "lock"}) {
    zvtest::TestWorld tw;
    tw.Load({{{"name", "Coin"}, {"components", {{{"type", "Icon"}, {"shape", shape}}}}}});
    EXPECT_EQ(tw.Get<zv::Icon>("Coin")->shape, shape);
  }
  for (const nlohmann::json& bad :
       {nlohmann::json("Coin"), nlohmann::json("heart"), nlohmann::json(3)}) {
    zvtest::TestWorld tw;
    zv::ContentErrors errors;
    EXPECT_EQ(tw.Build({{{"name", "Coin"}, {"components", {{{"type", "Icon"}, {"shape", bad}}}}}},
                       errors),
              nullptr)
        << bad;
    ASSERT_EQ(errors.size(), 1u) << zvtest::Describe(errors);
    EXPECT_EQ(errors[0].path, "/objects/0/components/0/shape");
    EXPECT_THAT(errors[0].message, ::testing::HasSubstr("\"coin\", \"pause\""));
  }
}

}  // namespace
