// Desktop frame time at 1280x720 with software OpenGL on 2 cores (Mesa's llvmpipe): the shipped
// classroom with its HUD, a whole frame from events to the presented picture, against the bare
// window (SDL2, a GL 3.3 context and a UI frame of a few rectangles) in the same run. Target: the
// full scene stays under 8 ms a frame. The first-frame pair times start-up: from nothing to the
// first picture presented (for the game: world, services, window, the classroom loaded); target:
// at most twice the bare window's. That first picture is the sky and the HUD: the classroom's
// camera comes with the controller scene it loads in the background, a stage a frame, so
// BM_DesktopClassroomFirstView times on to the first frame that shows the room.
//
// Needs a display: xvfb-run -a -s "-screen 0 1280x720x24" build/bin/zelvora_bench
//   --benchmark_filter=Desktop

#define SDL_MAIN_HANDLED
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "ShippedWorld.h"
#include "platform/desktop/DesktopPlayer.h"
#include "platform/engine/World.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kDt = 1.0 / 60.0;
constexpr int kWarmUpFrames = 30;

// Software GL on two cores, whatever the machine has.
bool SoftwareDisplay(benchmark::State& state) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("LP_NUM_THREADS", "2", 1);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return false;
  }
  return true;
}

// The bare window: SDL2, a GL 3.3 context and ImGui, opened in the constructor.
class BareWindow {
 public:
  explicit BareWindow(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // One sample a pixel, as the game's window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, SDL_WINDOW_OPENGL);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_GL_SetSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;
  }
  ~BareWindow() {
    if (imgui_) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  BareWindow(const BareWindow&) = delete;
  BareWindow& operator=(const BareWindow&) = delete;

  [[nodiscard]] bool open() const { return imgui_; }

  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (int i = 0; i < 8; ++i) {
      const float x = 150.0f * static_cast<float>(i);
      list->AddRectFilled(ImVec2(20.0f + x, 20), ImVec2(150.0f + x, 90), IM_COL32(40, 90, 200, 255),
                          16.0f);
    }
    ImGui::Render();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.6f, 0.75f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window_);
  }

 private:
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool imgui_ = false;
};

// The shipped game in the desktop player at 1280x720, its classroom loaded, opened in the
// constructor as the game's runner opens it (world, services, window, then the level).
class ClassroomWindow {
 public:
  explicit ClassroomWindow(benchmark::State& state) {
    if (!game_.ready()) {
      state.SkipWithError(game_.problem().c_str());
      return;
    }
    zv::World& world = game_.world();
    world.project().screenWidth = kWidth;
    world.project().screenHeight = kHeight;
    player_ = &world.AddSystem<zv::DesktopPlayer>();
    zv::DesktopPlayer::Options window;
    window.vsync = false;
    window.limitFrameRate = false;
    std::string why;
    if (!player_->Create(world, window, why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    if (!game_.scenes().LoadSceneNow("Classroom")) {
      state.SkipWithError("the classroom does not load");
      return;
    }
    open_ = true;
  }
  ~ClassroomWindow() {
    if (player_) player_->Destroy();
  }
  ClassroomWindow(const ClassroomWindow&) = delete;
  ClassroomWindow& operator=(const ClassroomWindow&) = delete;

  [[nodiscard]] bool open() const { return open_; }
  [[nodiscard]] bool showsTheRoom() const { return player_->meshesDrawnLastFrame() > 0; }

  void Frame() {
    player_->BeginFrame(game_.world());
    game_.world().Step(kDt);
    player_->EndFrame();
  }

 private:
  bench::ShippedWorld game_;
  zv::DesktopPlayer* player_ = nullptr;
  bool open_ = false;
};

// CPU seconds the whole process has used, every thread (the software renderer's too).
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds the calling thread has used: the game's own frame, the GL calls and the software
// renderer's vertex work, without its rasterising threads.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Steady frames; "cpu ms/frame" is the process's CPU time (all threads) per frame, "main cpu
// ms/frame" the calling thread's.
template <class Window>
void SteadyFrames(benchmark::State& state) {
  if (!SoftwareDisplay(state)) return;
  Window window(state);
  if (!window.open()) return;
  for (int i = 0; i < kWarmUpFrames; ++i) window.Frame();
  const double cpuBefore = ProcessCpuSeconds();
  const double mainBefore = ThreadCpuSeconds();
  for (auto _ : state) window.Frame();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["cpu ms/frame"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 / frames;
  state.counters["main cpu ms/frame"] = (ThreadCpuSeconds() - mainBefore) * 1000.0 / frames;
}

// From nothing to the first frame on screen, closing again outside the timing.
template <class Window>
void FirstFrame(benchmark::State& state) {
  if (!SoftwareDisplay(state)) return;
  for (auto _ : state) {
    auto window = std::make_unique<Window>(state);
    if (!window->open()) return;
    window->Frame();
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

// From nothing to the first frame that shows the classroom, with the frames that took.
void BM_DesktopClassroomFirstView(benchmark::State& state) {
  if (!SoftwareDisplay(state)) return;
  constexpr int kMostFrames = 600;
  int frames = 0;
  for (auto _ : state) {
    auto window = std::make_unique<ClassroomWindow>(state);
    if (!window->open()) return;
    frames = 0;
    while (!window->showsTheRoom() && frames < kMostFrames) {
      window->Frame();
      ++frames;
    }
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
    if (frames >= kMostFrames) {
      state.SkipWithError("the classroom did not show within 600 frames");
      return;
    }
  }
  state.counters["frames"] = frames;
}

void BM_DesktopBareWindow(benchmark::State& state) {
  SteadyFrames<BareWindow>(state);
}
void BM_DesktopClassroomFrame(benchmark::State& state) {
  SteadyFrames<ClassroomWindow>(state);
}
void BM_DesktopBareWindowFirstFrame(benchmark::State& state) {
  FirstFrame<BareWindow>(state);
}
void BM_DesktopClassroomFirstFrame(benchmark::State& state) {
  FirstFrame<ClassroomWindow>(state);
}

BENCHMARK(BM_DesktopBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesktopClassroomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesktopBareWindowFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_DesktopClassroomFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_DesktopClassroomFirstView)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
