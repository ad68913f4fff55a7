/*
 * Checks how DataFolder::Resolve picks the data folder and creates it: an override comes first,
 * then an absolute XDG_DATA_HOME, then .local/share below HOME. A folder that cannot be made ends
 * in a runtime_error. The environment belongs to the whole process, so the fixture saves both
 * variables before a test body runs and restores them afterwards.
 */
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "storage/TempDir.h"

namespace zv {
namespace {

using storage_test::TempDir;
using storage_test::WriteBytes;

// An empty optional removes the variable, while an empty string sets it to nothing; the cases
// below need both.
void SetEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// Copies the text at once, because a later setenv may invalidate the pointer getenv returned. An
// unset variable stays distinct from an empty one, so it can be restored as unset.
std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Each test changes XDG_DATA_HOME and HOME as it needs; the fixture puts them back.
class DataFolderTest : public testing::Test {
 protected:
  // Runs after a failed assertion too, so a failing test does not pass its changed environment on.
  void TearDown() override {
    SetEnv("XDG_DATA_HOME", savedXdg_);
    SetEnv("HOME", savedHome_);
  }

  TempDir dir_;
  // GoogleTest builds a new fixture object for each test, so these initializers read the
  // environment before the test body changes it.
  std::optional<std::string> savedXdg_ = GetEnv("XDG_DATA_HOME");
  std::optional<std::string> savedHome_ = GetEnv("HOME");
};

TEST_F(DataFolderTest, FollowsXdgDataHomeOnlyWhenItIsAbsolute) {
  const std::string xdg = (dir_ / "xdg").string();
  const std::string homeData = (dir_ / "home" / ".local" / "share" / "zelvora").string();
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {xdg, xdg + "/zelvora"},
      {std::nullopt, homeData},
      {"", homeData},
      {"relative/data", homeData},
  };
  // HOME stays the same for all cases. The second case creates the fallback folder, and the last
  // two find it already there.
  SetEnv("HOME", (dir_ / "home").string());
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("(unset)"));
    SetEnv("XDG_DATA_HOME", c.xdg);

    const std::filesystem::path folder = DataFolder::Resolve(std::nullopt);

    EXPECT_EQ(folder, c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
  }
  // A relative value would be taken from the working directory, so the check looks there for a
  // folder made by mistake.
  EXPECT_FALSE(std::filesystem::exists("relative/data"));
}

TEST_F(DataFolderTest, OverrideWinsAndGetsItsParentsCreated) {
  SetEnv("XDG_DATA_HOME", (dir_ / "xdg").string());
  const auto wanted = dir_ / "a" / "b" / "c";

  EXPECT_EQ(DataFolder::Resolve(wanted), wanted);

  EXPECT_TRUE(std::filesystem::is_directory(wanted));
  // The place that lost to the override must not be created along the way.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "xdg"));
}

TEST_F(DataFolderTest, ExistingFolderIsReusedAsIs) {
  const auto wanted = dir_ / "data";
  std::filesystem::create_directory(wanted);
  WriteBytes(wanted / "settings.db", "keep");

  EXPECT_EQ(DataFolder::Resolve(wanted), wanted);
  EXPECT_TRUE(std::filesystem::exists(wanted / "settings.db"));
}

TEST_F(DataFolderTest, ThrowsNamingTheFolderWhenItCannotBeCreated) {
  // A regular file where a folder has to go stops even root.
  WriteBytes(dir_ / "blocker", "");
  // The first path is itself a file, the second needs a folder below a file, so both the last step
  // and a parent are blocked.
  const std::filesystem::path overrides[] = {dir_ / "blocker", dir_ / "blocker" / "data"};
  for (const auto& wanted : overrides) {
    SCOPED_TRACE(wanted.string());
    try {
      (void)DataFolder::Resolve(wanted);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      // The message has to contain the whole wanted path; for "blocker/data", naming only the
      // blocker would not do.
      EXPECT_NE(std::string(error.what()).find(wanted.string()), std::string::npos) << error.what();
    }
  }

  // The same obstacle reached without an override: the folder would have to go below a regular
  // file.
  SetEnv("XDG_DATA_HOME", (dir_ / "blocker").string());
  EXPECT_THROW((void)DataFolder::Resolve(std::nullopt), std::runtime_error);
}

}  // namespace
}  // namespace zv
