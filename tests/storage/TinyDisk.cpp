#include "storage/TinyDisk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "storage/TempDir.h"

namespace zv::storage_test {
namespace {

constexpr int kSkipped = 77;
constexpr int kChecksFailed = 1;
constexpr std::string_view kFiller = ".filler";

std::string Failed(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool WriteProcFile(const char* file, const std::string& text) {
  const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Gives this process a mount namespace of its own, as root of a new user namespace when the
// system allows one (no privileges needed), else as the root it already is. Returns why not.
std::string OwnMountNamespace() {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
    // Files keep belonging to the test's own user: it is root here and only here.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return Failed("mapping the user into a new user namespace");
    }
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return Failed("no user namespace and no mount namespace for this test");
  }
  // Nothing mounted here may show outside.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return Failed("making the mounts of this test private");
  }
  return {};
}

void Flush() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

TinyDisk::TinyDisk(std::filesystem::path folder, size_t bytes)
    : folder_(std::move(folder)), bytes_(bytes) {}

std::string TinyDisk::Options() const {
  return "size=" + std::to_string(bytes_) + ",mode=0700";
}

void TinyDisk::Run(size_t bytes, const std::function<void(TinyDisk&)>& body) {
  const TempDir dir;
  int why[2];
  ASSERT_EQ(::pipe2(why, O_CLOEXEC), 0);
  Flush();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    ::close(why[0]);
    TinyDisk disk(dir.Path(), bytes);
    std::string problem = OwnMountNamespace();
    if (problem.empty() && ::mount("tmpfs", dir.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                                   disk.Options().c_str()) != 0) {
      problem = Failed("mounting a " + std::to_string(bytes) + "-byte tmpfs");
    }
    if (!problem.empty()) {
      [[maybe_unused]] const ssize_t n = ::write(why[1], problem.data(), problem.size());
      ::_exit(kSkipped);
    }
    // Only the child's own checks count: the test may have failed before, in another child.
    const testing::TestResult& result =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int before = result.total_part_count();
    // An exception must not leave the child: it would go on to run the rest of the suite.
    try {
      body(disk);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "an exception of unknown type";
    }
    Flush();
    bool failed = false;
    for (int i = before; i < result.total_part_count(); ++i) {
      failed = failed || result.GetTestPartResult(i).failed();
    }
    ::_exit(failed ? kChecksFailed : 0);
  }
  ::close(why[1]);
  std::string reason;
  char buffer[256];
  ssize_t n = 0;
  while ((n = ::read(why[0], buffer, sizeof buffer)) > 0) {
    reason.append(buffer, static_cast<size_t>(n));
  }
  ::close(why[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "the test's child process died of signal " << WTERMSIG(status) << " ("
                  << strsignal(WTERMSIG(status)) << ")";
  } else if (WEXITSTATUS(status) == kSkipped) {
    GTEST_SKIP() << "cannot mount a small file system here (" << reason << ")";
  } else if (WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "checks on the small file system failed (see above)";
  }
}

void TinyDisk::Fill() {
  const std::filesystem::path filler = folder_ / kFiller;
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << Failed("creating " + filler.string());
  const std::vector<char> block(4096, '\0');
  // Big blocks first, then single bytes for what is left of a partly used page.
  for (size_t size : {block.size(), size_t{1}}) {
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  }
  const int err = errno;
  ::close(fd);
  EXPECT_EQ(err, ENOSPC) << "the filler stopped for another reason: " << std::strerror(err);
}

void TinyDisk::Free() {
  const std::filesystem::path filler = folder_ / kFiller;
  EXPECT_EQ(::unlink(filler.c_str()), 0) << Failed("removing " + filler.string());
}

void TinyDisk::SetReadOnly(bool readOnly) {
  const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
  ASSERT_EQ(::mount("tmpfs", folder_.c_str(), "tmpfs", flags, Options().c_str()), 0)
      << Failed(std::string("remounting ") + (readOnly ? "read-only" : "writable"));
}

}  // namespace zv::storage_test
