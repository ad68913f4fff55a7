// One copy of the game per data folder.

#include "platform/storage/DataFolderLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "storage/TempDir.h"
#include "storage/TinyDisk.h"

namespace zv {
namespace {

using storage_test::TempDir;
using storage_test::TinyDisk;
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

// The game still starts on a read-only data disk: a lock file left there by an earlier run is
// locked all the same (so two copies still exclude each other); without one nothing is locked.
TEST(DataFolderLockTest, AReadOnlyFolderStillLetsOneCopyStart) {
  for (bool hadLockFile : {true, false}) {
    SCOPED_TRACE(hadLockFile ? "with a lock file" : "without a lock file");
    TinyDisk::Run(size_t{64} * 1024, [hadLockFile](TinyDisk& disk) {
      std::string why;
      if (hadLockFile) {
        ASSERT_NE(DataFolderLock::Take(disk.Folder(), why), nullptr) << why;
      }
      disk.SetReadOnly(true);

      auto first = DataFolderLock::Take(disk.Folder(), why);

      ASSERT_NE(first, nullptr) << why;
      if (hadLockFile) {
        EXPECT_EQ(DataFolderLock::Take(disk.Folder(), why), nullptr);
        EXPECT_THAT(why, HasSubstr("is in use by another copy"));
      } else {
        EXPECT_FALSE(std::filesystem::exists(disk / DataFolderLock::kFileName));
      }
    });
  }
}

}  // namespace
}  // namespace zv
