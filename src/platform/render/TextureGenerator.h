#pragma once
// TextureGenerator: the pictures the game's materials name ("texture": "wood"), painted by code
// at start-up, so nothing is downloaded and every picture can be remade from this file. Each is a
// square or wide RGBA picture meant to repeat (wood, floor, wall, fabric), to cover one face of
// a box (chalkboard, paper, window) or to run along a line (arrows: u along it, v across). Headless code can read them too.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zv {

// An RGBA picture, rows from the top, 8 bits a channel.
struct TexturePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  [[nodiscard]] bool empty() const { return rgba.empty(); }
};

class TextureGenerator {
 public:
  // The names materials may give.
  static constexpr std::array<std::string_view, 8> kNames = {
      "wood", "floor", "wall", "chalkboard", "paper", "window", "fabric", "arrows"};

  // Whether `name` is one of kNames.
  [[nodiscard]] static bool Known(std::string_view name);
  // The picture of that name; empty for an unknown name. The same name always gives the same
  // picture.
  [[nodiscard]] static TexturePixels Make(std::string_view name);
  // Smooth value noise in 0..1 over the plane, repeating every `period` units on both axes.
  [[nodiscard]] static float Noise(float x, float y, int period, uint32_t seed);
};

}  // namespace zv
