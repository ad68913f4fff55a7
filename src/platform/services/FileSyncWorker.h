#pragma once
// Makes data already written to files durable on a thread of its own, so whoever wrote it does
// not wait on the disk. The writer hands over the descriptor it wrote through; the worker
// fsyncs and closes it. What was written is in the file (and survives the process being killed)
// before it is handed over; the fsync only guards it against the machine going down.
//
// Descriptors of one file waiting together share one fsync (it covers every write to the file).
// The worker starts with the first descriptor and is stopped, after syncing everything handed
// over, when this is destroyed.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zv {

class FileSyncWorker {
 public:
  FileSyncWorker() = default;
  ~FileSyncWorker();
  FileSyncWorker(const FileSyncWorker&) = delete;
  FileSyncWorker& operator=(const FileSyncWorker&) = delete;

  // Takes over `fd` (open, written through); it is closed by the worker.
  void Hand(int fd);
  // Blocks until everything handed over so far has been synced.
  void Flush();
  // The first fsync failure not yet asked for ("" when none), then "" until the next one.
  [[nodiscard]] std::string TakeError();

 private:
  struct Pending {
    int fd = -1;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t writes = 1;  // hand-overs this one fsync stands for
  };

  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Pending> pending_;
  std::uint64_t handed_ = 0;  // descriptors handed over so far
  std::uint64_t synced_ = 0;  // of those, how many the worker has finished
  std::string error_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace zv
