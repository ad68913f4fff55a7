/*
 * Lays out text and blends it into an RGBA picture on the CPU, with stb_truetype supplying metrics
 * and glyph bitmaps. The constructor keeps the first font file that parses; with none, Lines
 * returns an empty list and Write leaves the picture alone. Write breaks the text with Lines,
 * shrinks and breaks it again until it fits or a limit is reached, then draws line by line. Width
 * adds up the same kerning and advances as the drawing loop, which keeps lines centred.
 */
#include "platform/render/TextRasterizer.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace zv {

struct TextRasterizer::Font {
  stbtt_fontinfo info{};
};

namespace {

// The next code point of UTF-8 text at `i` (moving `i` past it); U+FFFD for a broken sequence.
int NextCodePoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many continuation bytes follow; -1 marks a continuation byte with no
  // lead.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the lead byte's payload bits: mask 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
  // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  int cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed, so the next call decodes it afresh.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// Hashes a pixel position to a fixed value in 0..1, so the same pixel gets the same grain on each
// write.
float Grain(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 0x27D4EB2Du ^ static_cast<uint32_t>(y) * 0x165667B1u;
  h ^= h >> 15;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFF) / 255.0f;
}

}  // namespace

TextRasterizer::TextRasterizer() {
  for (const char* file : kFontFiles) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto font = std::make_unique<Font>();
    // stb_truetype keeps a pointer into bytes_ instead of copying it, so the buffer must stay
    // unchanged while font_ is in use.
    if (!bytes_.empty() &&
        stbtt_InitFont(&font->info, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0))) {
      font_ = std::move(font);
      return;
    }
  }
  bytes_.clear();
}

// Defaulted here because unique_ptr needs the complete Font to destroy it.
TextRasterizer::~TextRasterizer() = default;

// Dereferences font_, so callers check it first, as Lines and Write do.
float TextRasterizer::Width(std::string_view line, float scale) const {
  float width = 0.0f;
  int previous = 0;
  for (size_t i = 0; i < line.size();) {
    const int cp = NextCodePoint(line, i);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &bearing);
    if (previous) width += scale * stbtt_GetCodepointKernAdvance(&font_->info, previous, cp);
    width += scale * advance;
    previous = cp;
  }
  return width;
}

std::vector<std::string> TextRasterizer::Lines(std::string_view text, const Style& style,
                                               int width) const {
  std::vector<std::string> lines;
  if (!font_) return lines;
  const float scale = stbtt_ScaleForPixelHeight(&font_->info, style.pixelHeight);
  const float room = static_cast<float>(width - 2 * style.margin);
  size_t start = 0;
  while (start <= text.size()) {
    // With no further line break this clamps to the text's end, and start then passes it and ends
    // the loop. Empty text or a trailing line break yields an empty line.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
      const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
      const std::string_view word = paragraph.substr(at, space - at);
      const std::string candidate =
          line.empty() ? std::string(word) : line + " " + std::string(word);
      // A word wider than the room still gets a line of its own, as words are not split; Write
      // reacts by shrinking.
      if (!line.empty() && Width(candidate, scale) > room) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = candidate;
      }
      at = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void TextRasterizer::Write(TexturePixels& picture, std::string_view text, Style style) const {
  if (!font_ || picture.empty() || text.empty()) return;
  std::vector<std::string> lines = Lines(text, style, picture.width);
  const int room = picture.height - 2 * style.margin;
  // Shrink until the lines fit the height (and no single word is wider than the picture).
  for (int tries = 0; tries < 8; ++tries) {
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, style.pixelHeight);
    float widest = 0.0f;
    for (const std::string& l : lines) widest = std::max(widest, Width(l, scale));
    const bool fits = style.pixelHeight * 1.15f * static_cast<float>(lines.size()) <= room &&
                      widest <= static_cast<float>(picture.width - 2 * style.margin);
    // Eight steps at most, which takes 48 px down to about 13; after that the text is drawn at the
    // size reached and cut at the picture's edges.
    if (fits || style.pixelHeight < 8.0f) break;
    style.pixelHeight *= 0.85f;
    // Smaller letters may let more words share a line, so the breaks are worked out again.
    lines = Lines(text, style, picture.width);
  }
  const float scale = stbtt_ScaleForPixelHeight(&font_->info, style.pixelHeight);
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
  const float lineHeight = style.pixelHeight * 1.15f;
  // Centres the block, then goes down by the ascent, since glyphs hang on the baseline. Two 40 px
  // lines in a 320 px picture take 92 px, so the block starts at 114.
  float baseline = (static_cast<float>(picture.height) - lineHeight * lines.size()) * 0.5f +
                   static_cast<float>(ascent) * scale;
  for (const std::string& line : lines) {
    float x = (static_cast<float>(picture.width) - Width(line, scale)) * 0.5f;
    int previous = 0;
    for (size_t i = 0; i < line.size();) {
      const int cp = NextCodePoint(line, i);
      if (previous) x += scale * stbtt_GetCodepointKernAdvance(&font_->info, previous, cp);
      int w = 0;
      int h = 0;
      int ox = 0;
      int oy = 0;
      // A glyph without ink, such as a space, leaves w and h at 0, so nothing is drawn and just
      // the advance counts.
      unsigned char* glyph =
          stbtt_GetCodepointBitmap(&font_->info, scale, scale, cp, &w, &h, &ox, &oy);
      const int left = static_cast<int>(std::lround(x)) + ox;
      const int top = static_cast<int>(std::lround(baseline)) + oy;
      for (int gy = 0; gy < h; ++gy) {
        for (int gx = 0; gx < w; ++gx) {
          const int px = left + gx;
          const int py = top + gy;
          if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
          float cover = glyph[gy * w + gx] / 255.0f * style.color.w;
          if (style.roughness > 0.0f) cover *= 1.0f - style.roughness * Grain(px, py);
          uint8_t* p = &picture.rgba[(static_cast<size_t>(py) * picture.width + px) * 4];
          // Blends the three colour bytes; the picture's alpha stays as it was.
          for (int k = 0; k < 3; ++k) {
            const float under = p[k] / 255.0f;
            const float mixed = under + (style.color[k] - under) * cover;
            p[k] = static_cast<uint8_t>(std::clamp(mixed, 0.0f, 1.0f) * 255.0f + 0.5f);
          }
        }
      }
      stbtt_FreeBitmap(glyph, nullptr);
      int advance = 0;
      int bearing = 0;
      stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &bearing);
      x += scale * advance;
      previous = cp;
    }
    baseline += lineHeight;
  }
}

}  // namespace zv
