#pragma once
// TextRasterizer: writes text into a picture with a TrueType font (stb_truetype), for text that
// is part of the world rather than the UI, such as chalk on the classroom board. Lines break at
// the text's own line breaks and between words to fit the width; every line is centred.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/TextureGenerator.h"

namespace zv {

class TextRasterizer {
 public:
  // The system fonts tried, first found wins (Debian's fonts-dejavu-core).
  static constexpr const char* kFontFiles[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };

  // How the text is laid on the picture.
  struct Style {
    // Letter height in pixels of the picture.
    float pixelHeight = 48.0f;
    // Its colour; alpha scales the cover.
    glm::vec4 color{1.0f};
    // 0 writes solid letters; up to 1 breaks them up like chalk on a board.
    float roughness = 0.0f;
    // Space kept free along every edge, in pixels.
    int margin = 24;
  };

  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // Whether a font was found and read; without one, Write draws nothing.
  [[nodiscard]] bool ready() const { return font_ != nullptr; }
  // The lines `text` breaks into at `style`'s size within `width` pixels.
  [[nodiscard]] std::vector<std::string> Lines(std::string_view text, const Style& style,
                                               int width) const;
  // Blends `text` over `picture`, centred; the letters shrink when the lines would not fit its
  // height.
  void Write(TexturePixels& picture, std::string_view text, Style style) const;

 private:
  struct Font;
  [[nodiscard]] float Width(std::string_view line, float scale) const;

  std::vector<unsigned char> bytes_;
  std::unique_ptr<Font> font_;
};

}  // namespace zv
