#pragma once
// Text: a label on a UI object. With rich text on, the markup tags (<b>, <i>, <size=..>,
// <color=..>, <material=..>, <quad ..>) style the text and are not shown; anything else between
// angle brackets is shown as written. Lines are centred in the rect's height and, by
// `alignment`, against its left edge, in its middle or against its right edge.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"

namespace zv {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Text : public Behaviour {
 public:
  // What the label says, markup included.
  std::string text;
  // Colour [r, g, b, a], each 0..1; fades change the alpha.
  glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f};
  // Size in reference pixels [Limits: value > 0].
  int fontSize = 14;
  // Whether markup tags in `text` are read as styling.
  bool richText = true;
  // Whether the label takes pointer hits (and so hides what lies below it).
  bool raycastTarget = true;
  // Where each line sits across the rect.
  TextAlignment alignment = TextAlignment::Center;

  // The text as the player reads it: the markup tags stripped when richText is on.
  [[nodiscard]] std::string displayText() const;
  // `source` without its markup tags; unknown or unfinished tags stay as written.
  [[nodiscard]] static std::string StripRichText(std::string_view source);
};

}  // namespace zv
