/*
 * Splits durability between two threads: Hand queues a descriptor under the mutex, and the worker
 * swaps the whole queue out, then fsyncs and closes it unlocked. Flush waits until synced_ reaches
 * the value handed_ had when it was called, so later hand-overs do not prolong it. One condition
 * variable signals both new and finished work.
 */
#include "platform/services/FileSyncWorker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zv {

FileSyncWorker::~FileSyncWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void FileSyncWorker::Hand(int fd) {
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  {
    std::lock_guard lock(mutex_);
    ++handed_;
    // A descriptor of the same file still waiting will sync this write too.
    for (Pending& p : pending_) {
      if (known && p.device == st.st_dev && p.inode == st.st_ino) {
        close(fd);
        // Keeps the two counters level: three waiting hand-overs of one file raise handed_ by 3,
        // and their single fsync adds 3 to synced_.
        ++p.writes;
        return;
      }
    }
    pending_.push_back({fd, known ? static_cast<std::uint64_t>(st.st_dev) : 0,
                        known ? static_cast<std::uint64_t>(st.st_ino) : 0});
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  changed_.notify_all();
}

void FileSyncWorker::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = handed_;
  changed_.wait(lock, [&] { return synced_ >= target; });
}

std::string FileSyncWorker::TakeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, {});
}

void FileSyncWorker::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopped with nothing left
    std::vector<Pending> batch;
    batch.swap(pending_);
    lock.unlock();
    std::string failure;
    std::uint64_t writes = 0;
    for (const Pending& p : batch) {
      // A failed fsync still counts as finished, or Flush would wait forever; the failure is
      // reported through TakeError.
      if (fsync(p.fd) != 0 && failure.empty()) failure = std::strerror(errno);
      close(p.fd);
      writes += p.writes;
    }
    lock.lock();
    if (!failure.empty() && error_.empty()) error_ = failure;
    synced_ += writes;
    changed_.notify_all();
  }
}

}  // namespace zv
