#include "platform/desktop/DesktopPlayer.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/reflect/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace zv {
namespace {

// [SECTION] Helpers

// Frames whose presenting is timed to learn whether vsync holds them.
constexpr int kVsyncProbeFrames = 30;
// Presenting that waits less than this share of a frame on average is not held by vsync.
constexpr double kVsyncHoldShare = 0.25;
// How quickly the debug window's frame time follows the frames (share of the newest frame).
constexpr double kSmoothing = 0.05;
// The smallest window, in screen points.
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 180;
// Window pixels of camera drag in one frame that make a full "Mouse X" / "Mouse Y" axis.
constexpr float kDragFullAxis = 12.0f;
// Window pixels of drag per unit of fine trackpad scrolling.
constexpr float kWheelDragPixels = 6.0f;

double ElapsedSeconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

glm::ivec2 ReferenceSize(World& world) {
  const ProjectSettings& p = world.project();
  return {std::max(1, p.screenWidth), std::max(1, p.screenHeight)};
}

int CountObjects(const GameObject& o) {
  int n = 1;
  for (const Transform* child : o.transform()->children()) n += CountObjects(*child->gameObject());
  return n;
}

}  // namespace

// [SECTION] Lifetime

DesktopPlayer::~DesktopPlayer() {
  Destroy();
}

bool DesktopPlayer::Create(World& world, const Options& options, std::string& why) {
  if (created()) return true;
  options_ = options;
  options_.targetFrameRate = std::max(1, options_.targetFrameRate);
  // The textures are painted and the fonts rasterised meanwhile the window opens.
  renderer_.StartPainting();
  fontsBuilt_ = std::async(std::launch::async, [this] { return BuildFonts(); });
  if (!StartVideo(why)) {
    renderer_.Destroy();
    DropFonts();
    return false;
  }
  if (!OpenWindow(ReferenceSize(world), why) || !CreateContext(why)) {
    Destroy();
    return false;
  }
  StartUi();
  if (!renderer_.Create(why) || !lines_.Create(why) || !edges_.Create(why)) {
    Destroy();
    return false;
  }
  OpenAudio(world);
  // The window shows once the first frame is drawn, never as a black or empty rectangle.
  windowShown_ = false;
  quit_ = false;
  firstFrame_ = true;
  return true;
}

bool DesktopPlayer::StartVideo(std::string& why) {
  // The executable's own SIGINT/SIGTERM handling stays in charge.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetMainReady();
  // Without a display to name, SDL's probing only prints noise before it fails.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  // SDL falls back to drivers that show nothing; they count as no display unless asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && !asked &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    why = std::string("no display (only SDL's \"") + driver + "\" video driver is available)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  videoStarted_ = true;
  return true;
}

bool DesktopPlayer::OpenWindow(const glm::ivec2& reference, std::string& why) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The project's screen size, shrunk (keeping its shape) when the display is smaller.
  glm::ivec2 size = reference;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double fit = std::min({1.0, static_cast<double>(usable.w) / reference.x,
                                 static_cast<double>(usable.h) / reference.y});
    size = glm::max(glm::ivec2(glm::dvec2(reference) * fit), glm::ivec2(1));
  }
  const Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  // One sample a pixel: the 3D view's edges are smoothed by EdgeFilter instead.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.x, size.y, flags);
  if (!window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  return true;
}

bool DesktopPlayer::CreateContext(std::string& why) {
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_) {
    why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, glContext_);
  vsync_ = options_.vsync ? SDL_GL_SetSwapInterval(1) == 0 : (SDL_GL_SetSwapInterval(0), false);
  limiter_ = options_.limitFrameRate;
  return true;
}

ImFontAtlas* DesktopPlayer::BuildFonts() {
  auto* atlas = IM_NEW(ImFontAtlas)();
  atlas->AddFontDefault();  // the debug window's
  painter_.LoadFont(*atlas);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  atlas->GetTexDataAsRGBA32(&pixels, &width, &height);  // rasterised, in the form uploaded
  return atlas;
}

void DesktopPlayer::StartUi() {
  IMGUI_CHECKVERSION();
  // Joined before the UI context exists: the atlas was built with no context to share.
  fonts_ = fontsBuilt_.valid() ? fontsBuilt_.get() : BuildFonts();
  ImGui::CreateContext(fonts_);
  imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the executable
  painter_.UseTextures(&textures_);
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, glContext_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // The font atlas lives on the GPU from here; its pixels need not stay in memory as well.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  io.Fonts->ClearTexData();
}

void DesktopPlayer::DropFonts() {
  if (fontsBuilt_.valid()) fonts_ = fontsBuilt_.get();
  if (fonts_) {
    fonts_->Locked = false;  // left locked by the last UI frame; the context did not own it
    IM_DELETE(fonts_);
  }
  fonts_ = nullptr;
}

void DesktopPlayer::OpenAudio(World& world) {
  std::string why;
  if (std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::Open(why)) {
    audioDevice_ = std::to_string(audio->sampleRate()) + " Hz, " +
                   std::to_string(audio->channels()) + " channel" +
                   (audio->channels() == 1 ? "" : "s");
    AudioService::Install(world, std::move(audio));
  } else {
    audioDevice_ = "none (silent)";
    log::Info("no audio device (" + why + "): sound is silent");
    AudioService::Install(world, std::make_unique<HeadlessAudioBackend>());
  }
}

void DesktopPlayer::Destroy() {
  if (glContext_) {
    SDL_GL_MakeCurrent(window_, glContext_);
    renderer_.Destroy();
    lines_.Destroy();
    edges_.Destroy();
    textures_.Destroy();
  } else {
    renderer_.Destroy();  // no context: only its painting to stop
  }
  if (imgui_) {
    if (uiFrameOpen_) ImGui::EndFrame();
    uiFrameOpen_ = false;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imgui_ = false;
  }
  DropFonts();
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  glContext_ = nullptr;
  SdlAudioBackend::QuitUnused();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

// [SECTION] Frame

double DesktopPlayer::BeginFrame(World& world) {
  const Clock::time_point now = Clock::now();
  const double period = 1.0 / options_.targetFrameRate;
  lastDelta_ = firstFrame_ ? period : std::clamp(ElapsedSeconds(now - frameStart_), 0.0, kMaxDelta);
  smoothedDelta_ =
      firstFrame_ ? lastDelta_ : smoothedDelta_ + kSmoothing * (lastDelta_ - smoothedDelta_);
  firstFrame_ = false;
  frameStart_ = now;
  if (!created()) return lastDelta_;
  HandleEvents(world);
  UpdateAxes();
  StartUiFrame();
  return lastDelta_;
}

void DesktopPlayer::HandleEvents(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (TakenByAd(world, e)) continue;
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        // Escape is "Cancel" first (a cut-scene's skip takes it); untaken, it quits (EndFrame).
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
          PressButton("Cancel");
          cancelPressed_ = true;
        }
        if (e.key.keysym.scancode == SDL_SCANCODE_F1) debugWindow_ = !debugWindow_;
        if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) PressButton("Jump");
        if (e.key.keysym.scancode == SDL_SCANCODE_LSHIFT) PressButton("Run");
        // The HUD's action button and the dialogue's continue button listen for these.
        if (e.key.keysym.scancode == SDL_SCANCODE_E) PressButton("Action");
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
            e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
          PressButton("Submit");
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !world.hasFocus()) {
          world.SetFocus(true);
          if (listener_) listener_->Focus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && world.hasFocus()) {
          world.SetFocus(false);
          if (listener_) listener_->Focus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_ENTER) {
          pointerInside_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
          pointerInside_ = false;
        }
        break;
      case SDL_MOUSEMOTION:
        if ((e.motion.state & SDL_BUTTON_RMASK) != 0 && !io.WantCaptureMouse) {
          drag_ += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
        }
        pointerInside_ = true;
        pointer_ = PointerInReference(e.motion.x, e.motion.y);
        Input::SetPointerPosition(pointer_);
        if (listener_) listener_->Pointer(pointer_.x, pointer_.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        pointer_ = PointerInReference(e.button.x, e.button.y);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (io.WantCaptureMouse) {
          if (!down) Input::SetPointer(pointer_, false);
          if (!down && listener_) listener_->Pointer(pointer_.x, pointer_.y);
          break;
        }
        Input::SetPointer(pointer_, down);
        if (listener_) listener_->Pointer(pointer_.x, pointer_.y);
        if (down) Click(world);
        break;
      }
      case SDL_MOUSEWHEEL:
        // A trackpad's two-finger drag arrives as fine-grained scrolling: it turns the camera too.
        if (!io.WantCaptureMouse) {
          drag_ += glm::vec2(-e.wheel.preciseX, -e.wheel.preciseY) * kWheelDragPixels;
        }
        break;
      default:
        break;
    }
  }
}

bool DesktopPlayer::TakenByAd(World& world, const SDL_Event& e) {
  if (!AdOverlay::Blocking(world)) return false;
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && !e.key.repeat &&
          AdOverlay::Escape(world) && listener_) {
        listener_->CloseAd();
      }
      return e.key.keysym.scancode != SDL_SCANCODE_F1;  // the debug window still opens
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        AdOverlay::Click(world, PointerInReference(e.button.x, e.button.y));
        if (listener_ && !AdOverlay::Blocking(world)) listener_->CloseAd();
      }
      return true;
    case SDL_MOUSEMOTION:
      pointer_ = PointerInReference(e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;  // releases, focus, the window: the game still hears those
  }
}

void DesktopPlayer::UpdateAxes() {
  // Dragging kDragFullAxis pixels in one frame is a full axis; no drag this frame is 0.
  World* world = World::TryCurrent();
  const bool paused = world && AdOverlay::Blocking(*world);  // held keys do not count under an ad
  if (paused) drag_ = glm::vec2(0.0f);
  const glm::vec2 mouse = glm::clamp(glm::vec2(drag_.x, -drag_.y) / kDragFullAxis, -1.0f, 1.0f);
  drag_ = glm::vec2(0.0f);
  if (mouse.x != mouseAxes_.x) SetAxis("Mouse X", mouse.x);
  if (mouse.y != mouseAxes_.y) SetAxis("Mouse Y", mouse.y);
  mouseAxes_ = mouse;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  auto held = [keys, paused](SDL_Scancode a, SDL_Scancode b) {
    return !paused && (keys[a] || keys[b]);
  };
  const float h = static_cast<float>(held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) -
                  static_cast<float>(held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT));
  const float v = static_cast<float>(held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) -
                  static_cast<float>(held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN));
  // Only changes are passed on, so the keyboard leaves alone an axis it never touched.
  if (h != axisH_) SetAxis("Horizontal", h);
  if (v != axisV_) SetAxis("Vertical", v);
  axisH_ = h;
  axisV_ = v;
}

void DesktopPlayer::SetAxis(std::string_view name, float value) {
  Input::SetAxis(name, value);
  if (listener_) listener_->Axis(name, value);
}

void DesktopPlayer::PressButton(std::string_view name) {
  Input::PressButton(name);
  if (listener_) listener_->Press(name);
}

void DesktopPlayer::Click(World& world) {
  Button* button = UiLayout::ButtonAt(world, pointer_);
  if (!button) return;
  // Told before the press, which may destroy the button (its onClick closing the panel).
  if (listener_ && button->IsInteractable()) listener_->Click(*button->gameObject());
  button->Press();
}

void DesktopPlayer::StartUiFrame() {
  if (uiFrameOpen_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  uiFrameOpen_ = true;
}

void DesktopPlayer::FinishUiFrame() {
  if (!uiFrameOpen_) return;
  ImGui::Render();
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  glViewport(0, 0, w, h);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  uiFrameOpen_ = false;
}

void DesktopPlayer::Render(World& world) {
  if (!created()) return;
  StartUiFrame();
  int drawW = 0;
  int drawH = 0;
  SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
  int winW = 0;
  int winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  const glm::ivec2 reference = ReferenceSize(world);
  const Letterbox pixels(reference, {drawW, drawH});
  const Letterbox points(reference, {winW, winH});

  // The bars (when the window's shape leaves any), then the picture, which clears its own part.
  const glm::ivec4 v = pixels.glViewport();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawW, drawH);
  if (v != glm::ivec4(0, 0, drawW, drawH)) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The view in a picture of its own, then into the window with its edges smoothed. Without a
  // camera the view is plain sky (a level's first frames, before its camera's scene is in; UI
  // scenes): nothing to smooth, so it is cleared in the window at once.
  const bool filtered = GlRenderer::MainCamera(world) && edges_.Begin(v);
  if (!filtered) {
    glViewport(v.x, v.y, v.z, v.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.z, v.w);
  }
  renderer_.Draw(world, debugWindow_);  // the debug view shows the probes' lines too
  lines_.Draw(world, showNavMesh_);
  if (filtered) edges_.End();
  glDisable(GL_SCISSOR_TEST);

  const bool adUp = AdOverlay::Blocking(world);
  const Button* hovered = pointerInside_ && !adUp ? UiLayout::ButtonAt(world, pointer_) : nullptr;
  const std::vector<UiPainter::Primitive> ui = UiPainter::Collect(world, hovered);
  uiPrimitives_ = static_cast<int>(ui.size());
  painter_.Paint(ui, *ImGui::GetBackgroundDrawList(), points);
  textures_.Sweep();
  AdOverlay::Paint(AdOverlay::Collect(world), *ImGui::GetBackgroundDrawList(), points,
                   painter_.font());
  AdOverlay::DrawDebugger(world);
  if (debugWindow_) DrawDebugWindow(world);
}

void DesktopPlayer::EndFrame() {
  if (!created()) return;
  if (cancelPressed_ && !Input::ButtonDownUsed("Cancel")) quit_ = true;
  cancelPressed_ = false;
  FinishUiFrame();
  const Clock::time_point before = Clock::now();
  SDL_GL_SwapWindow(window_);
  if (!windowShown_) {
    SDL_ShowWindow(window_);
    windowShown_ = true;
  }
  const double swap = ElapsedSeconds(Clock::now() - before);
  const double period = 1.0 / options_.targetFrameRate;
  if (vsync_ && measuredFrames_ < kVsyncProbeFrames) {
    measuredSeconds_ += swap;
    if (++measuredFrames_ == kVsyncProbeFrames) {
      limiter_ = options_.limitFrameRate &&
                 measuredSeconds_ / kVsyncProbeFrames < kVsyncHoldShare * period;
    }
  }
  Pace();
}

void DesktopPlayer::Pace() {
  if (!limiter_) return;
  const auto due = frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(1.0 / options_.targetFrameRate));
  std::this_thread::sleep_until(due);
}

glm::vec2 DesktopPlayer::PointerInReference(int x, int y) const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  World* world = World::TryCurrent();
  const glm::ivec2 reference = world ? ReferenceSize(*world) : glm::ivec2(w, h);
  return Letterbox(reference, {w, h}).ToReference(glm::vec2(x, y) + 0.5f);
}

// [SECTION] Tools

void DesktopPlayer::DrawDebugWindow(World& world) {
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(330, 0), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Debug (F1)", &debugWindow_)) {
    ImGui::End();
    return;
  }
  const TimeState& t = world.time();
  ImGui::Text("frame time %.2f ms (%.0f fps)", smoothedDelta_ * 1000.0,
              smoothedDelta_ > 0 ? 1.0 / smoothedDelta_ : 0.0);
  ImGui::Text("frame %llu, real %.2f s, game %.2f s", static_cast<unsigned long long>(t.frame),
              t.realTime, t.gameTime);
  ImGui::Text("time scale %s", FormatReal(t.timeScale).c_str());
  ImGui::Text("vsync %s, limiter %s", vsync_ ? "on" : "off", limiter_ ? "on" : "off");
  ImGui::Text("audio: %s", audioDevice_.c_str());
  ImGui::Separator();
  ImGui::TextUnformatted("scenes (objects)");
  world.ForEachScene([](const Scene& scene) {
    int objects = 0;
    for (const GameObject* root : scene.roots()) objects += CountObjects(*root);
    ImGui::BulletText("%s%s: %d", scene.name().c_str(), scene.isPersistent() ? " (kept)" : "",
                      objects);
  });
  ImGui::Separator();
  ImGui::Text("meshes drawn %d, UI primitives %d", renderer_.drawnLastFrame(), uiPrimitives_);
  ImGui::Text("lines drawn %d", lines_.linesLastFrame());
  const NavMesh* nav = world.GetSystem<NavigationSystem>()->mesh();
  ImGui::Checkbox("navigation mesh", &showNavMesh_);
  ImGui::SameLine();
  ImGui::Text(nav ? "%d polygons" : "none built", nav ? nav->polygonCount() : 0);
  ImGui::Text("pointer (%.0f, %.0f)", pointer_.x, pointer_.y);
  ImGui::End();
}

bool DesktopPlayer::SaveScreenshot(World& world, const std::filesystem::path& file,
                                   std::string& why) {
  if (!created()) {
    why = "no window to take a screenshot of";
    return false;
  }
  StartUiFrame();
  Render(world);
  FinishUiFrame();
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  SDL_GL_SwapWindow(window_);
  // GL's rows run bottom to top; a PNG's top to bottom.
  std::vector<unsigned char> flipped(pixels.size());
  const size_t row = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  if (!stbi_write_png(file.c_str(), w, h, 3, flipped.data(), static_cast<int>(row))) {
    why = file.string() + ": cannot write the screenshot";
    return false;
  }
  return true;
}

}  // namespace zv

ZV_PLACE_SYSTEM(zv::DesktopPlayer, kDesktop);

// What DesktopLoader looks up once it has loaded this library.
extern "C" zv::DesktopHost* zv_AddDesktopPlayer(zv::World& world) {
  return &world.AddSystem<zv::DesktopPlayer>();
}
