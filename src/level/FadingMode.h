#pragma once
// Which way a fade runs.

namespace game {

enum class FadingMode {
  FadeOut = 0,  // the cover goes from opaque to clear
  FadeIn = 1,   // the cover goes from clear to opaque
};

}  // namespace game
