#pragma once
// How a footstep sound is placed: its value is the audio source's 2D/3D blend.

namespace game {

enum class SoundType { TwoDimensionSound = 0, ThreeDimensionSound = 1 };

}  // namespace game
