#pragma once
// TexturePainter: paints every TextureGenerator picture with its smaller copies (MipChain) on
// worker threads, started when it is made, so the painting overlaps other start-up work (opening
// the window). Take() hands them over; pictures no worker has begun by then are painted on the
// calling thread meanwhile rather than waited for (a busy machine may leave a new thread waiting
// for a core). The pictures are the same whichever thread paints them.

#include <array>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/TextureGenerator.h"

namespace zv {

class TexturePainter {
 public:
  // One picture and its smaller copies.
  struct Painted {
    TexturePixels picture;
    std::vector<TexturePixels> levels;
  };
  using Pictures = std::array<Painted, TextureGenerator::kNames.size()>;

  // Starts `workers` threads painting, the copies made for an sRGB texture or not (`srgb`).
  explicit TexturePainter(bool srgb, int workers = 2);
  // Waits for the pictures begun; the others are not painted.
  ~TexturePainter();
  TexturePainter(const TexturePainter&) = delete;
  TexturePainter& operator=(const TexturePainter&) = delete;

  // Every picture, in TextureGenerator::kNames order, once all are painted. Once only: later
  // calls give empty pictures.
  [[nodiscard]] Pictures Take();

 private:
  // Paints pictures no one has begun until none are left.
  void Work();
  void Join();

  const bool srgb_;
  std::mutex mutex_;
  size_t next_ = 0;    // the first picture no one has begun (under mutex_)
  Pictures pictures_;  // each written by the thread that took it, read once all are joined
  std::vector<std::thread> workers_;
};

}  // namespace zv
