// The routine frame pool: frames of every size, around the size-class edges and beyond the pooled
// sizes, never overlap and keep what is written in them while others are given back and taken.

#include "platform/engine/RoutineFramePool.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

using zv::RoutineFramePool;

struct Frame {
  unsigned char* at;
  std::size_t bytes;
  unsigned char fill;
};

bool Intact(const Frame& f) {
  for (std::size_t i = 0; i < f.bytes; ++i) {
    if (f.at[i] != f.fill) return false;
  }
  return true;
}

TEST(RoutineFramePoolTest, FramesOfEverySizeKeepTheirBytesWhileOthersAreFreedAndTaken) {
  const std::size_t sizes[] = {1, 63, 64, 65, 200, 1023, 1024, 1025, 5000};
  std::vector<Frame> frames;
  // Enough frames to need more than one block for the small classes.
  for (int round = 0; round < 600; ++round) {
    for (std::size_t bytes : sizes) {
      auto* p = static_cast<unsigned char*>(RoutineFramePool::Allocate(bytes));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << bytes;
      const auto fill = static_cast<unsigned char>(frames.size() * 7 + 1);
      std::memset(p, fill, bytes);
      frames.push_back({p, bytes, fill});
    }
  }
  for (const Frame& f : frames) ASSERT_TRUE(Intact(f)) << "a frame of " << f.bytes << " bytes";

  // Give back every other frame, take as many again: the survivors are untouched.
  std::vector<Frame> kept;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (i % 2 == 0) {
      RoutineFramePool::Free(frames[i].at, frames[i].bytes);
    } else {
      kept.push_back(frames[i]);
    }
  }
  for (std::size_t i = 0; i < frames.size(); i += 2) {
    auto* p = static_cast<unsigned char*>(RoutineFramePool::Allocate(frames[i].bytes));
    std::memset(p, 0xEE, frames[i].bytes);
    kept.push_back({p, frames[i].bytes, 0xEE});
  }
  for (const Frame& f : kept) ASSERT_TRUE(Intact(f)) << "a frame of " << f.bytes << " bytes";
  for (const Frame& f : kept) RoutineFramePool::Free(f.at, f.bytes);
}

}  // namespace
