// The game on a data folder that cannot take writes: it starts, plays and ends normally, says
// what it cannot keep, and leaves the player's files as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/TempDir.h"
#include "storage/TinyDisk.h"
#include "support/RunProcess.h"

namespace {

using zv::storage_test::ReadBytes;
using zv::storage_test::TinyDisk;

// Runs the game three times on one small disk: first normally to create the player's files, then
// with writes blocked, then with the disk usable again. The settings bytes saved after the first
// run are the reference for the second, and the third must log no errors, so the blocked run may
// leave nothing broken behind.
zvtest::RunProcess::Result RunOn(const std::filesystem::path& data) {
  return zvtest::RunProcess::Zelvora({"run", "--frames", "30", "--data-dir", data.string()})
      .TimeLimit(120)
      .Run();
}

// The log's error lines ("<time> error <text>").
std::vector<std::string> ErrorLines(const zvtest::RunProcess::Result& run) {
  std::vector<std::string> errors;
  for (const std::string& line : run.OutLines()) {
    const size_t space = line.find(' ');
    // For "0.000 error text" the first space is at 5, and the seven characters from there must be
    // " error ". The same word later in a message does not count.
    if (space != std::string::npos && line.compare(space, 7, " error ") == 0) {
      errors.push_back(line);
    }
  }
  return errors;
}

bool HasDamagedCopy(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  }
  return false;
}

TEST(DataDiskTest, AFullOrReadOnlyDataDiskLogsAndKeepsTheFiles) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "full");
    TinyDisk::Run(512 * 1024, [readOnly](TinyDisk& disk) {
      const auto first = RunOn(disk.Folder());
      // This leaves only the lambda, so the other disk state is still tried.
      ASSERT_EQ(first.exitCode, 0) << first.Describe();
      const std::string settings = ReadBytes(disk / "settings.db");
      if (readOnly) {
        disk.SetReadOnly(true);
      } else {
        disk.Fill();
      }

      const auto blocked = RunOn(disk.Folder());

      EXPECT_EQ(blocked.exitCode, 0) << blocked.Describe();
      EXPECT_THAT(ErrorLines(blocked),
                  testing::Contains(testing::HasSubstr(" error cannot open the settings file")));
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole binary file.
      EXPECT_TRUE(ReadBytes(disk / "settings.db") == settings);
      EXPECT_FALSE(HasDamagedCopy(disk.Folder()));

      if (readOnly) {
        disk.SetReadOnly(false);
      } else {
        disk.Free();
      }
      const auto again = RunOn(disk.Folder());
      EXPECT_EQ(again.exitCode, 0) << again.Describe();
      EXPECT_THAT(ErrorLines(again), testing::IsEmpty());
      EXPECT_FALSE(HasDamagedCopy(disk.Folder()));
    });
  }
}

}  // namespace
