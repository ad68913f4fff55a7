#pragma once
// DesktopHost: what the runner asks of the desktop player (platform/desktop), which lives in a
// library of its own that DesktopLoader loads when `play` opens the window. Headless runs and the
// content check never load it, nor the display, GL and sound libraries it needs.
//
//   std::string why;
//   if (DesktopHost* player = DesktopLoader::AddPlayer(world, why);
//       player && player->Create(world, {}, why)) { ... }

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

class GameObject;
class World;

class DesktopHost {
 public:
  // How the window opens.
  struct Options {
    // The window's title.
    std::string title = "Zelvora";
    // Frames per second aimed at [Limits: value > 0].
    int targetFrameRate = 60;
    // Whether presenting waits for the display's refresh.
    bool vsync = true;
    // Whether frames are held to targetFrameRate where vsync does not hold them (off: as fast
    // as they draw, for measuring).
    bool limitFrameRate = true;
  };

  // Hears what the window hands the game, as it happens, for a recording of the session. Calls
  // come from BeginFrame, before the world's step, in the order the game sees them.
  class InputListener {
   public:
    virtual ~InputListener() = default;
    // A virtual axis changed to `value`.
    virtual void Axis(std::string_view name, float value) = 0;
    // A virtual button was pressed for this frame.
    virtual void Press(std::string_view button) = 0;
    // The pointer moved to (x, y), in reference pixels.
    virtual void Pointer(float x, float y) = 0;
    // A click is about to press the Button on `button` (it takes the press).
    virtual void Click(const GameObject& button) = 0;
    // The window gained (true) or lost (false) the focus.
    virtual void Focus(bool hasFocus) = 0;
    // The player closed the full-screen ad.
    virtual void CloseAd() = 0;
  };

  DesktopHost() = default;
  virtual ~DesktopHost() = default;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window, the GL context, the UI and the sound for `world` (before its scenes load,
  // so sound goes to the device from the start); false (and `why` set) when there is no display
  // or no GL 3.3 context, leaving nothing behind.
  virtual bool Create(World& world, const Options& options, std::string& why) = 0;
  // Closes everything Create opened; safe to call twice.
  virtual void Destroy() = 0;
  // Whether Create succeeded and Destroy has not run.
  [[nodiscard]] virtual bool created() const = 0;
  // Takes the window's events into the world and starts the UI frame; returns the real seconds
  // since the previous frame, the delta for the world's next step.
  virtual double BeginFrame(World& world) = 0;
  // Presents the frame and waits for the next one's turn.
  virtual void EndFrame() = 0;
  // Draws `world` once more and writes that frame to `file` as a PNG; false (and `why` set) when
  // it cannot be written.
  virtual bool SaveScreenshot(World& world, const std::filesystem::path& file,
                              std::string& why) = 0;
  // Whether the player asked to quit (Escape, closing the window).
  [[nodiscard]] virtual bool quitRequested() const = 0;
  // Tells `listener` (nullptr: nobody) what the window hands the game from now on.
  virtual void SetInputListener(InputListener* listener) = 0;
};

}  // namespace zv
