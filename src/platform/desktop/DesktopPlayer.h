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
//        (UiLayout::ButtonAt), unless the debug window has the mouse;
//  - [x] window focus to World::SetFocus; closing the window quits;
//  - [x] sound through the default audio device, or silent (one log line) without one;
//  - [x] a PNG of a frame (SaveScreenshot);
//  - [x] the game's input told to an InputListener as it is handed over (a recorded session);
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
#include <future>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/desktop/EdgeFilter.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/LinePainter.h"
#include "platform/desktop/SpriteTextures.h"
#include "platform/desktop/UiPainter.h"
#include "platform/engine/WorldSystem.h"
#include "platform/host/DesktopHost.h"

struct ImFontAtlas;
struct SDL_Window;
union SDL_Event;

namespace zv {

class World;

class DesktopPlayer final : public WorldSystem, public DesktopHost {
 public:
  // The longest real delta one frame hands the world, in seconds (a stall is not caught up).
  static constexpr double kMaxDelta = 0.1;

  using Options = DesktopHost::Options;

  DesktopPlayer() = default;
  // Destroys what Create made, if the owner did not.
  ~DesktopPlayer() override;
  DesktopPlayer(const DesktopPlayer&) = delete;
  DesktopPlayer& operator=(const DesktopPlayer&) = delete;

  bool Create(World& world, const Options& options, std::string& why) override;
  void Destroy() override;
  [[nodiscard]] bool created() const override { return window_ != nullptr; }
  double BeginFrame(World& world) override;
  // Phase 11: draws the 3D view, the UI and the debug window into the back buffer.
  void Render(World& world) override;
  void EndFrame() override;
  bool SaveScreenshot(World& world, const std::filesystem::path& file, std::string& why) override;
  [[nodiscard]] bool quitRequested() const override { return quit_; }
  void SetInputListener(InputListener* listener) override { listener_ = listener; }
  // Whether the debug window shows.
  [[nodiscard]] bool debugWindowShown() const { return debugWindow_; }
  // Meshes the 3D view drew last frame: 0 until the level's camera is up.
  [[nodiscard]] int meshesDrawnLastFrame() const { return renderer_.drawnLastFrame(); }

 private:
  using Clock = std::chrono::steady_clock;

  // Create's steps, in order.
  bool StartVideo(std::string& why);
  bool OpenWindow(const glm::ivec2& reference, std::string& why);
  bool CreateContext(std::string& why);
  // The UI's fonts rasterised into their atlas: no context needed, so done on a worker while the
  // window opens; StartUi takes it.
  ImFontAtlas* BuildFonts();
  void StartUi();
  // Waits for the fonts, when StartUi did not take them, and frees them.
  void DropFonts();
  void OpenAudio(World& world);

  void HandleEvents(World& world);
  // While a full-screen ad is up (AdOverlay) it takes the keys and clicks, the game none.
  bool TakenByAd(World& world, const SDL_Event& e);
  void UpdateAxes();
  // The game's input, passed on to the listener too.
  void SetAxis(std::string_view name, float value);
  void PressButton(std::string_view name);
  // A left click at the pointer presses the UI button under it.
  void Click(World& world);
  void StartUiFrame();
  void FinishUiFrame();
  void DrawDebugWindow(World& world);
  void Pace();
  [[nodiscard]] glm::vec2 PointerInReference(int x, int y) const;

  Options options_;
  InputListener* listener_ = nullptr;
  bool videoStarted_ = false;  // SDL's video subsystem, started by Create
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  bool imgui_ = false;
  std::future<ImFontAtlas*> fontsBuilt_;  // from Create to StartUi
  ImFontAtlas* fonts_ = nullptr;          // the UI context's atlas, owned here
  GlRenderer renderer_;
  LinePainter lines_;
  EdgeFilter edges_;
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
