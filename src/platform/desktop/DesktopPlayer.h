#pragma once
// DesktopPlayer: the game in a desktop window. SDL2 window and input, an OpenGL 3.3 core context,
// the 3D view (GlRenderer), the UI over it (UiPainter, Dear ImGui draw lists), sound through SDL2
// (SdlAudioBackend) and a debug window. It is a world system: the world's Render phase (11) draws
// the frame; the owner brackets each world step with BeginFrame and EndFrame.
//
// Supports:
//  - [x] a resizable window titled "Zelvora" at the project's screen size (shrunk to fit the
//        display), the picture letterboxed to the reference aspect;
//  - [x] frames at real time: the delta since the previous frame (at most kMaxDelta), vsync, and
//        a limiter to the target rate where vsync does not hold the frame;
//  - [x] keyboard: WASD and the arrows drive the "Horizontal" and "Vertical" axes, Space presses
//        "Jump", Left Shift presses "Run", Escape presses "Cancel" and quits when nothing took it, F1 shows the debug window;
//  - [x] mouse: the pointer in reference pixels; a left click presses the UI button under it
//        (UiLayout::Click), unless the debug window has the mouse;
//  - [x] window focus to World::SetFocus; closing the window quits;
//  - [x] sound through the default audio device, or silent (one log line) without one;
//  - [x] a PNG of a frame (SaveScreenshot);
//  - [x] the simulated ad network's ads (AdOverlay): a full-screen ad over everything until its
//        close button or Escape, the game's input paused meanwhile; banners and rectangles; the
//        mediation debugger window;
//  - [ ] gamepads, touch, text input, full screen.
//
//   DesktopPlayer& player = world.AddSystem<DesktopPlayer>();
//   if (!player.Create(world, {}, why)) { /* no display: run headless */ }
//   while (!player.quitRequested()) { double dt = player.BeginFrame(world); world.Step(dt);
//                                     player.EndFrame(); }
//   player.Destroy();

#include <chrono>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/LinePainter.h"
#include "platform/desktop/SpriteTextures.h"
#include "platform/desktop/UiPainter.h"
#include "platform/engine/WorldSystem.h"

struct SDL_Window;
union SDL_Event;

namespace zv {

class World;

class DesktopPlayer final : public WorldSystem {
 public:
  // The longest real delta one frame hands the world, in seconds (a stall is not caught up).
  static constexpr double kMaxDelta = 0.1;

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

  DesktopPlayer() = default;
  // Destroys what Create made, if the owner did not.
  ~DesktopPlayer() override;
  DesktopPlayer(const DesktopPlayer&) = delete;
  DesktopPlayer& operator=(const DesktopPlayer&) = delete;

  // Opens the window, the GL context, ImGui and the sound for `world` (before its scenes load, so
  // sound goes to the device from the start); false (and `why` set) when there is no display or
  // no GL 3.3 context, leaving nothing behind.
  bool Create(World& world, const Options& options, std::string& why);
  // Closes everything Create opened; safe to call twice.
  void Destroy();
  // Whether Create succeeded and Destroy has not run.
  [[nodiscard]] bool created() const { return window_ != nullptr; }

  // Takes the window's events (input, focus, size, quit) into the world and starts the UI frame;
  // returns the real seconds since the previous frame, the delta for the world's next step.
  double BeginFrame(World& world);
  // Phase 11: draws the 3D view, the UI and the debug window into the back buffer.
  void Render(World& world) override;
  // Presents the frame and waits for the next one's turn.
  void EndFrame();
  // Draws `world` once more and writes that frame to `file` as a PNG; false (and `why` set) when
  // it cannot be written.
  bool SaveScreenshot(World& world, const std::filesystem::path& file, std::string& why);

  // Whether the player asked to quit (Escape, closing the window).
  [[nodiscard]] bool quitRequested() const { return quit_; }
  // Whether the debug window shows.
  [[nodiscard]] bool debugWindowShown() const { return debugWindow_; }

 private:
  using Clock = std::chrono::steady_clock;

  void HandleEvents(World& world);
  // While a full-screen ad is up (AdOverlay) it takes the keys and clicks, the game none.
  bool TakenByAd(World& world, const SDL_Event& e);
  void UpdateAxes();
  void StartUiFrame();
  void FinishUiFrame();
  void DrawDebugWindow(World& world);
  void Pace();
  [[nodiscard]] glm::vec2 PointerInReference(int x, int y) const;

  Options options_;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  bool imgui_ = false;
  GlRenderer renderer_;
  LinePainter lines_;
  bool showNavMesh_ = false;  // the debug window's "navigation mesh" box
  UiPainter painter_;
  SpriteTextures textures_;
  std::string audioDevice_;

  bool quit_ = false;
  bool cancelPressed_ = false;  // Escape went down before this frame's step
  bool windowShown_ = false;
  bool debugWindow_ = false;
  bool uiFrameOpen_ = false;
  bool pointerInside_ = false;
  glm::vec2 pointer_{0.0f};  // reference pixels
  float axisH_ = 0.0f;
  float axisV_ = 0.0f;
  // The camera-turning drag of this frame (right mouse button held, or a two-finger trackpad
  // drag), in window pixels, and the "Mouse X" / "Mouse Y" values last passed on.
  glm::vec2 drag_{0.0f};
  glm::vec2 mouseAxes_{0.0f};
  int uiPrimitives_ = 0;

  bool vsync_ = false;      // the swap interval was set
  bool limiter_ = true;     // sleep to keep to the target rate
  int measuredFrames_ = 0;  // frames timed to decide whether vsync holds them
  double measuredSeconds_ = 0;
  bool firstFrame_ = true;
  Clock::time_point frameStart_{};
  double lastDelta_ = 0.0;
  double smoothedDelta_ = 0.0;
};

}  // namespace zv
