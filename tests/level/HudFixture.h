/*
 * Supplies the sound file and the scene description that HUD tests load into a test world.
 * WriteBeep builds a WAV file byte by byte and stores it as content, and HudLevel returns the
 * objects as JSON, two of whose audio sources name that file. A test therefore writes the beep
 * before it loads the level.
 */
#pragma once
// A controller scene with a complete HUD wired as the game's own is, for the HUD, fade and
// activity tests. Paths: "HUD" (UIManager), "HUD/Controls", "HUD/Indicators", "HUD/Complete",
// "HUD/Complete/Inner", "HUD/Failed", "HUD/Caption", "HUD/Pause", "HUD/Pause/Caption",
// "HUD/Loading", "HUD/Loading/Bar", "HUD/Loading/Percent", "HUD/Fade", "HUD/Fade/Cover",
// "Sounds/Click", "Sounds/Music", "Sounds/Complete", "Sounds/Fail", "Player", "Timelines".

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestWorld.h"

namespace game::test {

// One second of 8 kHz 8-bit mono silence as assets/beep.wav, the HUD sounds' clip.
inline void WriteBeep(zvtest::TestWorld& tw) {
  // At one byte a sample and 8000 samples a second, this number is both one second of sound and
  // the size of the data chunk in bytes.
  const uint32_t samples = 8000;
  std::string wav = "RIFF";
  // WAV numbers are little-endian, so the lowest byte goes first: 8000 is 0x1F40 and is written as
  // 40 1F 00 00.
  auto u32 = [&wav](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&wav](uint16_t v) {
    wav += static_cast<char>(v & 0xff);
    wav += static_cast<char>(v >> 8);
  };
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the
  // data header make 36, plus 8000 samples gives 8036.
  u32(36 + samples);
  wav += "WAVEfmt ";
  // Length of the PCM fmt chunk: the six fields below take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  // Bytes per second: 8000 samples x 1 channel x 1 byte. It must be changed together with the
  // rate, the channels or the sample size.
  u32(8000);
  // Bytes per sample frame, followed by bits per sample.
  u16(1);
  u16(8);
  wav += "data";
  u32(samples);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not 0.
  wav += std::string(samples, static_cast<char>(0x80));
  tw.content().Write("assets/beep.wav", wav);
}

// Returns a new array on each call, so a test may edit or extend it freely. References are full
// paths from the root, so renaming or moving an object means changing the references to it as
// well. The panels, captions and loading group start inactive, while the controls, indicators and
// fade cover start active. Malformed JSON throws from parse.
inline nlohmann::json HudLevel() {
  return nlohmann::json::parse(R"([
    { "name": "GameManager", "components": [ { "type": "GameManager", "Player": { "ref": "Player" } } ] },
    { "name": "Player", "components": [ { "type": "Animator" }, { "type": "ControllerInputManager" } ] },
    { "name": "Timelines", "components": [ { "type": "TimelineManager" } ] },
    { "name": "Activities", "components": [ { "type": "ActivityManager", "Activity": [
        { "LevelIndex": 0, "m_Activity": { "ref": "Activities/Lesson" } } ] } ],
      "children": [ { "name": "Lesson", "components": [ { "type": "Activity", "Cash": 300 } ] } ] },
    { "name": "HUD", "components": [ { "type": "UIManager",
        "ActionButton": { "ref": "HUD/Controls/Action" },
        "ControlsGroup": { "ref": "HUD/Controls" }, "HUDIndicatorGroup": { "ref": "HUD/Indicators" },
        "MissionCompletePanel": { "ref": "HUD/Complete" }, "MissionFailedPanel": { "ref": "HUD/Failed" },
        "Loading": { "ref": "HUD/Loading" }, "LoadingSlider": { "ref": "HUD/Loading/Bar" },
        "LoadingText": { "ref": "HUD/Loading/Percent" }, "pause_panel": { "ref": "HUD/Pause" },
        "button_click_sound": { "ref": "Sounds/Click" }, "background_sound": { "ref": "Sounds/Music" },
        "com": { "ref": "Sounds/Complete" }, "fail": { "ref": "Sounds/Fail" },
        "CompleteInnerPanel": { "ref": "HUD/Complete/Inner" },
        "CompleteAdloadtext": { "ref": "HUD/Caption" }, "PauseAdLoadtext": { "ref": "HUD/Pause/Caption" } } ],
      "children": [
        { "name": "Controls", "components": [ { "type": "CanvasGroup" } ],
          "children": [ { "name": "Action", "components": [ { "type": "Button" } ] } ] },
        { "name": "Indicators", "components": [ { "type": "CanvasGroup" } ] },
        { "name": "Complete", "active": false,
          "children": [ { "name": "Inner", "active": false } ] },
        { "name": "Failed", "active": false },
        { "name": "Caption", "active": false, "components": [ { "type": "Text" } ] },
        { "name": "Pause", "active": false,
          "children": [ { "name": "Caption", "active": false, "components": [ { "type": "Text" } ] } ] },
        { "name": "Loading", "active": false, "children": [
          { "name": "Bar", "components": [ { "type": "Slider" } ] },
          { "name": "Percent", "components": [ { "type": "Text" } ] } ] },
        { "name": "Fade", "components": [ { "type": "Fading", "Fader": { "ref": "HUD/Fade/Cover" } } ],
          "children": [ { "name": "Cover", "components": [ { "type": "CanvasGroup" } ] } ] }
      ] },
    { "name": "Sounds", "children": [
      { "name": "Click", "components": [ { "type": "AudioSource" } ] },
      { "name": "Music", "components": [ { "type": "AudioSource" } ] },
      { "name": "Complete", "components": [ { "type": "AudioSource", "clip": { "asset": "beep.wav" } } ] },
      { "name": "Fail", "components": [ { "type": "AudioSource", "clip": { "asset": "beep.wav" } } ] } ] }
  ])");
}

}  // namespace game::test
