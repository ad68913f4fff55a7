/*
 * Worker threads and the caller of Take() run the same loop, which claims indices from one counter
 * under the mutex and paints outside it; joining every worker is what makes the results ready to
 * read.
 */
#include "platform/render/TexturePainter.h"

#include "platform/render/MipChain.h"

namespace zv {

TexturePainter::TexturePainter(bool srgb, int workers) : srgb_(srgb) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

TexturePainter::~TexturePainter() {
  {
    std::lock_guard lock(mutex_);
    next_ = pictures_.size();  // nothing more is begun
  }
  Join();
}

void TexturePainter::Work() {
  for (;;) {
    size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= pictures_.size()) return;
      index = next_++;
    }
    Painted painted;
    painted.picture = TextureGenerator::Make(TextureGenerator::kNames[index]);
    painted.levels = MipChain::Levels(painted.picture, srgb_);
    // No lock is needed here: each index is handed out once, so threads write different elements,
    // and Join() orders these writes before Take() reads.
    pictures_[index] = std::move(painted);
  }
}

void TexturePainter::Join() {
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

TexturePainter::Pictures TexturePainter::Take() {
  Work();  // paints what no worker has begun; the workers finish what they have
  Join();
  Pictures out = std::move(pictures_);
  pictures_ = {};
  return out;
}

}  // namespace zv
