#include "platform/render/TextureGenerator.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace zv {
namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

float Unit(uint32_t h) {
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Noise summed over octaves, each twice as fine; every octave repeats within the picture.
float Fractal(float x, float y, int period, uint32_t seed, int octaves) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    const float scale = static_cast<float>(1 << o);
    sum += weight * TextureGenerator::Noise(x * scale, y * scale, period << o, seed + o);
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

class Canvas {
 public:
  Canvas(int w, int h) {
    pixels_.width = w;
    pixels_.height = h;
    pixels_.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  }
  void Set(int x, int y, glm::vec3 c, float a = 1.0f) {
    uint8_t* p = &pixels_.rgba[(static_cast<size_t>(y) * pixels_.width + x) * 4];
    c = glm::clamp(c, 0.0f, 1.0f);
    p[0] = static_cast<uint8_t>(c.x * 255.0f + 0.5f);
    p[1] = static_cast<uint8_t>(c.y * 255.0f + 0.5f);
    p[2] = static_cast<uint8_t>(c.z * 255.0f + 0.5f);
    p[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  template <typename F>
  void Fill(F&& color) {
    for (int y = 0; y < pixels_.height; ++y) {
      for (int x = 0; x < pixels_.width; ++x) {
        Set(x, y, color(static_cast<float>(x), static_cast<float>(y)));
      }
    }
  }
  TexturePixels Take() { return std::move(pixels_); }

 private:
  TexturePixels pixels_;
};

// Planks along x, four to the picture, with grain that wanders and a dark seam between planks.
TexturePixels Wood() {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  const glm::vec3 light(0.74f, 0.52f, 0.32f);
  const glm::vec3 dark(0.52f, 0.33f, 0.18f);
  c.Fill([&](float x, float y) {
    const int plank = static_cast<int>(y) / 64;
    const float shade = 0.9f + 0.2f * Unit(Hash(plank, 0, 7));
    const float wobble = Fractal(x / 64.0f, y / 16.0f, 4, 11 + plank, 3) * 6.0f;
    const float grain = 0.5f + 0.5f * std::sin((y + wobble * 4.0f) * 0.9f);
    const float fibres = Fractal(x / 8.0f, y, 32, 3, 2);
    glm::vec3 col = glm::mix(dark, light, 0.45f * grain + 0.55f * fibres) * shade;
    if (static_cast<int>(y) % 64 < 2) col *= 0.55f;  // the seam
    return col;
  });
  return c.Take();
}

// Warm tiles, two by two to the picture, with light grout and a little wear.
TexturePixels Floor() {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  const glm::vec3 a(0.80f, 0.70f, 0.56f);
  const glm::vec3 b(0.70f, 0.58f, 0.45f);
  c.Fill([&](float x, float y) {
    const int tx = static_cast<int>(x) / 128;
    const int ty = static_cast<int>(y) / 128;
    const int gx = static_cast<int>(x) % 128;
    const int gy = static_cast<int>(y) % 128;
    if (gx < 3 || gy < 3) return glm::vec3(0.88f, 0.86f, 0.80f);
    const glm::vec3 base = ((tx + ty) % 2 == 0) ? a : b;
    const float wear = Fractal(x / 32.0f, y / 32.0f, 8, 5, 4);
    return base * (0.88f + 0.22f * wear);
  });
  return c.Take();
}

// Soft plaster.
TexturePixels Wall() {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  c.Fill([&](float x, float y) {
    const float n = Fractal(x / 16.0f, y / 16.0f, 16, 21, 4);
    return glm::vec3(0.93f, 0.89f, 0.80f) * (0.93f + 0.1f * n);
  });
  return c.Take();
}

// A dark green board, smudged with old chalk, in a wooden frame.
TexturePixels Chalkboard() {
  constexpr int kW = 1024;
  constexpr int kH = 320;
  constexpr int kFrame = 14;
  Canvas c(kW, kH);
  c.Fill([&](float x, float y) {
    const bool frame = x < kFrame || y < kFrame || x >= kW - kFrame || y >= kH - kFrame;
    if (frame) {
      const float grain = Fractal(x / 8.0f, y / 8.0f, 128, 9, 2);
      return glm::vec3(0.55f, 0.36f, 0.2f) * (0.85f + 0.25f * grain);
    }
    const float smudge = Fractal(x / 64.0f, y / 32.0f, 16, 31, 4);
    return glm::mix(glm::vec3(0.12f, 0.26f, 0.2f), glm::vec3(0.3f, 0.42f, 0.36f),
                    std::pow(smudge, 2.5f));
  });
  return c.Take();
}

// A sheet of ruled paper: faint blue lines and a red margin.
TexturePixels Paper() {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  c.Fill([&](float x, float y) {
    glm::vec3 col(0.98f, 0.97f, 0.93f);
    if (static_cast<int>(y) % 20 == 0 && y > 30) col = glm::vec3(0.7f, 0.8f, 0.95f);
    if (static_cast<int>(x) == 40 || static_cast<int>(x) == 41)
      col = glm::vec3(0.95f, 0.55f, 0.55f);
    return col * (0.97f + 0.03f * Fractal(x / 4.0f, y / 4.0f, 64, 2, 2));
  });
  return c.Take();
}

// A window: white frame and bars around four panes of bright sky with a soft cloud.
TexturePixels Window() {
  constexpr int kSize = 256;
  constexpr int kFrame = 14;
  Canvas c(kSize, kSize);
  c.Fill([&](float x, float y) {
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const bool bar = ix < kFrame || iy < kFrame || ix >= kSize - kFrame || iy >= kSize - kFrame ||
                     std::abs(ix - kSize / 2) < kFrame / 2 || std::abs(iy - kSize / 2) < kFrame / 2;
    if (bar) return glm::vec3(0.95f, 0.95f, 0.93f);
    const float t = y / kSize;
    const glm::vec3 sky =
        glm::mix(glm::vec3(0.55f, 0.75f, 0.97f), glm::vec3(0.85f, 0.93f, 1.0f), t);
    const float cloud =
        std::clamp((Fractal(x / 48.0f, y / 24.0f, 8, 17, 4) - 0.55f) * 4.0f, 0.f, 1.f);
    return glm::mix(sky, glm::vec3(1.0f), cloud * 0.8f);
  });
  return c.Take();
}

// A fine woven cloth for clothes and upholstery, mostly light so the tint shows.
TexturePixels Fabric() {
  constexpr int kSize = 128;
  Canvas c(kSize, kSize);
  c.Fill([&](float x, float y) {
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const float weave = ((ix / 2 + iy / 2) % 2 == 0) ? 1.0f : 0.9f;
    return glm::vec3(weave * (0.92f + 0.08f * Fractal(x / 8.0f, y / 8.0f, 16, 4, 2)));
  });
  return c.Take();
}

// Chevrons pointing along +x (a line's u, from its start to its end), one to the picture, light
// on a mid-grey band that darkens toward its long edges; grey so the line's colour tints it.
TexturePixels Arrows() {
  constexpr int kSize = 64;
  Canvas c(kSize, kSize);
  c.Fill([&](float x, float y) {
    const float u = (x + 0.5f) / kSize;
    const float v = (y + 0.5f) / kSize;
    // The tip on the middle row leads; the arms trail back toward the edges.
    const float along = u + std::abs(v - 0.5f);
    const float f = along - std::floor(along);
    auto step = [](float a, float b, float t) {
      const float s = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
      return s * s * (3.0f - 2.0f * s);
    };
    const float chevron = step(0.45f, 0.55f, f) * (1.0f - step(0.8f, 0.9f, f));
    const float edge = glm::mix(0.7f, 1.0f, step(0.0f, 0.15f, std::min(v, 1.0f - v)));
    return glm::vec3(glm::mix(0.45f, 1.0f, chevron) * edge);
  });
  return c.Take();
}

}  // namespace

bool TextureGenerator::Known(std::string_view name) {
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

float TextureGenerator::Noise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int p = std::max(1, period);
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  if ((p & (p - 1)) == 0) {
    // The pictures' periods are powers of two: a mask gives the same lattice point as the
    // remainder, without the divisions that were most of the painting's time.
    const int mask = p - 1;
    x0 = static_cast<int>(fx) & mask;
    y0 = static_cast<int>(fy) & mask;
    x1 = (x0 + 1) & mask;
    y1 = (y0 + 1) & mask;
  } else {
    x0 = ((static_cast<int>(fx) % p) + p) % p;
    y0 = ((static_cast<int>(fy) % p) + p) % p;
    x1 = (x0 + 1) % p;
    y1 = (y0 + 1) % p;
  }
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float sx = smooth(x - fx);
  const float sy = smooth(y - fy);
  const float top = glm::mix(Unit(Hash(x0, y0, seed)), Unit(Hash(x1, y0, seed)), sx);
  const float bottom = glm::mix(Unit(Hash(x0, y1, seed)), Unit(Hash(x1, y1, seed)), sx);
  return glm::mix(top, bottom, sy);
}

TexturePixels TextureGenerator::Make(std::string_view name) {
  if (name == "wood") return Wood();
  if (name == "floor") return Floor();
  if (name == "wall") return Wall();
  if (name == "chalkboard") return Chalkboard();
  if (name == "paper") return Paper();
  if (name == "window") return Window();
  if (name == "fabric") return Fabric();
  if (name == "arrows") return Arrows();
  return {};
}

}  // namespace zv
