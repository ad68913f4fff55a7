// The asset database's loaders as the modules register them at start-up.

#include "platform/scene/AssetDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Two modules claiming one kind or extension would leave the file to whichever registered last,
// an order start-up does not fix.
TEST(AssetDatabaseLoaders, EveryKindAndExtensionHasOneLoader) {
  EXPECT_THAT(zv::AssetDatabase::LoadersRegisteredTwice(), ::testing::IsEmpty());
  for (const char* extension : {".png", ".wav", ".obj", ".json"}) {
    EXPECT_TRUE(zv::AssetDatabase::IsKnownFileExtension(extension)) << extension;
  }
  EXPECT_FALSE(zv::AssetDatabase::IsKnownFileExtension(".txt"));
}

}  // namespace
