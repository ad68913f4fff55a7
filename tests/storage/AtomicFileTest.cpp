/*
 * Checks that AtomicFile replaces the content of a file as a whole, keeps the version before it as
 * a .bak when asked, and reports a failed call as a false or empty result with an error in the
 * log. The tests compare the bytes on disk and often the complete list of names in the folder,
 * since a forgotten temporary file shows up only there. Several failure cases block the write with
 * folders instead of permissions.
 */
#include "platform/storage/AtomicFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "storage/TempDir.h"

namespace zv {
namespace {

using storage_test::ReadBytes;
using storage_test::TempDir;
using storage_test::WriteBytes;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Keeps the logged order and gives an empty vector when the level never occurred. Matching the
// result with ElementsAre therefore fixes the number of errors as well as their text.
std::vector<std::string> Texts(const LogCapture& capture, LogLevel level) {
  std::vector<std::string> texts;
  for (const auto& entry : capture.Entries()) {
    if (entry.level == level) {
      texts.push_back(entry.text);
    }
  }
  return texts;
}

TEST(AtomicFileTest, WritesNewFileByteForByteAndLeavesNothingElse) {
  TempDir dir;
  // Zero bytes would cut the data short if it were handled as a C string, and the line-end bytes
  // would change under any text conversion.
  const std::array<std::byte, 6> bytes = {std::byte{0x00}, std::byte{0xff}, std::byte{'\n'},
                                          std::byte{'\r'}, std::byte{0x00}, std::byte{'z'}};
  LogCapture log;

  // Nothing to back up yet, so no .bak appears even though one was asked for.
  ASSERT_TRUE(AtomicFile::Write(dir / "save.bin", std::span<const std::byte>(bytes), true));

  std::optional<std::string> read = AtomicFile::Read(dir / "save.bin");
  ASSERT_TRUE(read.has_value());
  // The length 6 is needed: the literal starts with a zero byte, so without it the expected string
  // would be empty.
  EXPECT_EQ(*read, std::string("\0\xff\n\r\0z", 6));
  EXPECT_THAT(dir.Names(), ElementsAre("save.bin"));
  EXPECT_THAT(log.Entries(), IsEmpty()) << log.Dump();
}

TEST(AtomicFileTest, BackupHoldsExactlyThePreviousVersion) {
  TempDir dir;
  const auto file = dir / "profile.json";
  const auto backup = AtomicFile::BackupPath(file);
  EXPECT_EQ(backup.filename(), "profile.json.bak");

  ASSERT_TRUE(AtomicFile::Write(file, "v1", true));
  ASSERT_TRUE(AtomicFile::Write(file, "v2 longer", true));
  EXPECT_EQ(ReadBytes(file), "v2 longer");
  EXPECT_EQ(ReadBytes(backup), "v1");

  // Only one older version is kept: "v2 longer" takes the place of "v1" in the backup. The new
  // text is also shorter than the old, so a leftover tail would show.
  ASSERT_TRUE(AtomicFile::Write(file, "v3", true));
  EXPECT_EQ(ReadBytes(file), "v3");
  EXPECT_EQ(ReadBytes(backup), "v2 longer");

  // Without keepBackup the old backup is left as it was.
  ASSERT_TRUE(AtomicFile::Write(file, "v4", false));
  EXPECT_EQ(ReadBytes(file), "v4");
  EXPECT_EQ(ReadBytes(backup), "v2 longer");
  EXPECT_THAT(dir.Names(), ElementsAre("profile.json", "profile.json.bak"));
}

TEST(AtomicFileTest, EmptyContentIsAFileNotAFailure) {
  TempDir dir;
  WriteBytes(dir / "notes.txt", "old");
  // A default string_view has a null data pointer and length 0, and Write has to take that as
  // valid empty content.
  ASSERT_TRUE(AtomicFile::Write(dir / "notes.txt", std::string_view(), false));
  std::optional<std::string> read = AtomicFile::Read(dir / "notes.txt");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, "");
}

TEST(AtomicFileTest, ReplacedFileKeepsItsPermissions) {
  TempDir dir;
  const auto file = dir / "private.dat";
  WriteBytes(file, "old");
  // Owner-only access is narrower than what a new file usually gets, so a replacement that did not
  // take over the old permissions would be noticed. The write below also makes a backup, so the
  // permissions have to survive that step too.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  ASSERT_TRUE(AtomicFile::Write(file, "new", true));

  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadBytes(file), "new");
}

TEST(AtomicFileTest, MissingFolderFailsWithAnErrorAndCreatesNothing) {
  TempDir dir;
  // Write does not create parent folders, so there is no place even for its temporary file.
  const auto file = dir / "missing" / "save.json";
  LogCapture log;

  EXPECT_FALSE(AtomicFile::Write(file, "data", true));

  // Exactly one error, and it names the full path of the target.
  EXPECT_THAT(Texts(log, LogLevel::Error), ElementsAre(HasSubstr(file.string())));
  EXPECT_THAT(dir.Names(), IsEmpty());
}

// Failures after the temporary file exists: the target and its backup stay as they were and the
// temporary file is gone.
TEST(AtomicFileTest, LateFailuresLeaveTargetUntouchedAndNoTemporaryFile) {
  struct Case {
    const char* name;
    bool backupIsFolder;  // the .bak name is taken by a folder, so no backup can be made
    bool targetIsFolder;  // the file name itself is a folder
  };
  for (const Case& c :
       {Case{"backup blocked", true, false}, Case{"target is folder", false, true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "save.json";
    if (c.targetIsFolder) {
      std::filesystem::create_directory(file);
      // The content keeps the folder from being replaced by a file or removed as an empty one, and
      // shows afterwards whether it was touched.
      WriteBytes(file / "inside", "keep");
    } else {
      WriteBytes(file, "old");
    }
    if (c.backupIsFolder) {
      std::filesystem::create_directory(AtomicFile::BackupPath(file));
      WriteBytes(AtomicFile::BackupPath(file) / "inside", "keep");
    }
    // Taken after the setup and before the write, so an equal list afterwards rules out both a
    // leftover temporary file and a missing entry.
    const std::vector<std::string> before = dir.Names();
    LogCapture log;

    EXPECT_FALSE(AtomicFile::Write(file, "new", true));

    EXPECT_THAT(Texts(log, LogLevel::Error), ElementsAre(HasSubstr(file.string())));
    EXPECT_EQ(dir.Names(), before);
    if (c.targetIsFolder) {
      EXPECT_EQ(ReadBytes(file / "inside"), "keep");
    } else {
      EXPECT_EQ(ReadBytes(file), "old");
    }
  }
}

TEST(AtomicFileTest, ReadTellsMissingFromUnreadable) {
  TempDir dir;
  // A folder exists but cannot be read as a file. Unlike a file with its read permission taken
  // away, it also fails for root.
  std::filesystem::create_directory(dir / "folder");
  LogCapture log;

  // A missing file is the normal first run: nothing to say.
  EXPECT_FALSE(AtomicFile::Read(dir / "absent.json").has_value());
  // The log is still empty here, so the one error expected below can only come from reading the
  // folder.
  EXPECT_THAT(log.Entries(), IsEmpty());

  EXPECT_FALSE(AtomicFile::Read(dir / "folder").has_value());
  EXPECT_THAT(Texts(log, LogLevel::Error), ElementsAre(HasSubstr((dir / "folder").string())));
}

}  // namespace
}  // namespace zv
