// One copy of the game per data folder.

#include "platform/storage/DataFolderLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "storage/TempDir.h"

namespace zv {
namespace {

using storage_test::TempDir;
using testing::HasSubstr;

TEST(DataFolderLockTest, OnlyOneHolderAtATimeAndTheLockGoesWithIt) {
  TempDir dir;
  std::string why;
  auto first = DataFolderLock::Take(dir.Path(), why);
  ASSERT_NE(first, nullptr) << why;

  // A second open of the lock file conflicts like another process would.
  EXPECT_EQ(DataFolderLock::Take(dir.Path(), why), nullptr);
  EXPECT_THAT(why, HasSubstr("\"" + dir.Path().string() + "\" is in use by another copy"));

  first.reset();
  EXPECT_NE(DataFolderLock::Take(dir.Path(), why), nullptr) << why;
}

TEST(DataFolderLockTest, AFolderWhereNoLockCanBeMadeSaysSo) {
  TempDir dir;
  std::string why;
  EXPECT_EQ(DataFolderLock::Take(dir / "missing", why), nullptr);
  EXPECT_THAT(why, HasSubstr("cannot make the lock file"));
}

}  // namespace
}  // namespace zv
