#include "app/Runner.h"

#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/ExitCode.h"
#include "app/RunnerScript.h"
#include "app/ServiceSetup.h"
#include "app/StepContext.h"
#include "app/StopSignal.h"
#include "platform/desktop/DesktopPlayer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/reflect/Value.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/InputFile.h"
#include "platform/storage/SettingsStore.h"

namespace app {
namespace {

// A run of --seconds S ends once real time reaches S, give or take the rounding of summed deltas.
constexpr double kTimeTolerance = 1e-6;
// When the player falls this far behind real time (a stall, a debugger), it stops catching up.
constexpr double kMaxLagSeconds = 1.0;
// How to give the window a display on a machine without one (xvfb-run is in Debian's xvfb).
constexpr const char* kVirtualDisplayHint =
    "xvfb-run -a -s \"-screen 0 1280x720x24\" zelvora play [options]";

void PrintErrors(const zv::ContentErrors& errors, std::ostream& err) {
  for (const auto& e : errors) err << e.ToString() << "\n";
}

}  // namespace

Runner::Runner(RunOptions options, std::ostream& err) : options_(std::move(options)), err_(err) {}

Runner::~Runner() = default;

void Runner::LogSceneLoads(zv::SceneManager& scenes) {
  scenes.onSceneLoaded.push_back([](zv::Scene& scene, zv::LoadSceneMode mode) {
    zv::log::Runner("scene " + scene.name() + " loaded (" +
                    (mode == zv::LoadSceneMode::Single ? "single" : "additive") + ")");
  });
}

int Runner::Run() {
  zv::World world;
  auto& scenes = world.AddSystem<zv::SceneManager>(world, zv::ContentFolder(options_.content));

  zv::ContentErrors errors;
  if (!scenes.LoadProject(errors)) {
    PrintErrors(errors, err_);
    return kExitBadInput;
  }
  // The data folder is this process's before anything (services included) writes to it.
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) {
    err_ << options_.dataDir.string() << ": cannot create the data folder: " << ec.message()
         << "\n";
    return kExitFailure;
  }
  std::string lockError;
  dataLock_ = zv::DataFolderLock::Take(options_.dataDir, lockError);
  if (!dataLock_) {
    err_ << lockError << "\n";
    return kExitFailure;
  }
  if (!ServiceSetup::Install(world, options_, err_)) return kExitBadInput;
  if (options_.screen) {
    world.project().screenWidth = options_.screen->first;
    world.project().screenHeight = options_.screen->second;
  }

  // The whole script is read and checked before anything runs.
  std::optional<RunnerScript> script;
  const std::string scriptName = options_.script ? options_.script->string() : "";
  if (options_.script) {
    std::string why;
    const auto text = zv::InputFile::Read(*options_.script, why);
    if (!text) {
      err_ << scriptName << ": cannot read the script (" << why << ")\n";
      return kExitBadInput;
    }
    std::vector<std::string> problems;
    script = RunnerScript::ParseText(*text, world.project(), problems);
    if (!script) {
      for (const auto& p : problems) err_ << scriptName << ": " << p << "\n";
      return kExitBadInput;
    }
  }

  zv::DataFolder::SetCurrent(world, options_.dataDir);
  std::unique_ptr<zv::SettingsStore> store;
  try {
    store = zv::SettingsStore::Open(options_.dataDir / "settings.db");
  } catch (const std::exception& e) {
    err_ << (options_.dataDir / "settings.db").string() << ": " << e.what() << "\n";
    return kExitFailure;
  }
  if (!store) {
    err_ << (options_.dataDir / "settings.db").string() << ": cannot open the settings store\n";
    return kExitFailure;
  }
  for (const auto& [key, value] : options_.settings) store->SetInt(key, value);
  zv::SettingsStore& settings = *store;
  world.SetService<zv::SettingsStore>(std::move(store));
  world.random().Seed(options_.seed);

  // The desktop window opens before the first scene loads, so sound goes to its device from the
  // start. Without a display the run goes on headless, paced to real time.
  zv::DesktopPlayer* player = nullptr;
  if (options_.desktop) {
    auto& desktop = world.AddSystem<zv::DesktopPlayer>();
    std::string why;
    if (desktop.Create(world, {}, why)) {
      player = &desktop;
    } else if (options_.screenshot) {
      err_ << options_.screenshot->string() << ": a screenshot needs the desktop window, and "
           << why << "; try: " << kVirtualDisplayHint << "\n";
      return kExitFailure;
    } else {
      zv::log::Runner(why + ": running headless");
      err_ << "for the game's window without a display, use a virtual one: " << kVirtualDisplayHint
           << "\n";
    }
  }

  LogSceneLoads(scenes);
  const std::string start = options_.scene.value_or(world.project().scenes.front());
  if (!scenes.LoadSceneNow(start) || !scenes.errors().empty()) {
    PrintErrors(scenes.errors(), err_);
    return kExitBadInput;
  }

  StepContext ctx(world, scenes, settings);
  auto paceStart = std::chrono::steady_clock::now();
  long long frame = 0;
  long long pacedFrame = 0;
  bool interrupted = false;
  while (true) {
    const double now = world.time().realTime;
    if (script) {
      script->RunDue(now, ctx);
      if (!ctx.failures().empty()) {
        for (const auto& f : ctx.failures()) err_ << scriptName << ": " << f << "\n";
        return kExitBadInput;
      }
      if (ctx.quitRequested()) break;
    }
    if (options_.frames && frame >= *options_.frames) break;
    if (!options_.frames && options_.seconds && now + kTimeTolerance >= *options_.seconds) break;
    if (StopSignal::Raised()) {
      interrupted = true;
      break;
    }
    double dt = options_.dt;
    if (player) {
      // The window keeps the pace (vsync, else its limiter) and hands over the real delta.
      dt = player->BeginFrame(world);
      if (player->quitRequested()) break;
    } else if (options_.paced) {
      const auto due =
          paceStart +
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(static_cast<double>(pacedFrame) * options_.dt));
      const auto lag = std::chrono::steady_clock::now() - due;
      if (lag > std::chrono::duration<double>(kMaxLagSeconds)) {
        paceStart = std::chrono::steady_clock::now();
        pacedFrame = 0;
      } else {
        std::this_thread::sleep_until(due);
      }
      ++pacedFrame;
    }
    world.Step(dt);
    if (player) player->EndFrame();
    ++frame;
    if (!scenes.errors().empty()) {
      PrintErrors(scenes.errors(), err_);
      return kExitBadInput;
    }
    if (world.quitRequested()) break;
  }

  if (player && options_.screenshot) {
    std::string why;
    if (!player->SaveScreenshot(world, *options_.screenshot, why)) {
      err_ << why << "\n";
      return kExitFailure;
    }
    zv::log::Runner("screenshot written to " + options_.screenshot->string());
  }
  if (player) player->Destroy();

  if (script && !interrupted) {
    for (const ScriptStep* s : script->Pending()) {
      ctx.Begin(s->index);
      ctx.Warn("did not run: it is due at " + zv::FormatReal(s->at) + " s, the run ended at " +
               zv::FormatReal(world.time().realTime) + " s");
    }
  }
  if (interrupted) {
    zv::log::Runner("stopped by a signal after " + std::to_string(frame) + " frames");
    return options_.paced ? kExitOk : kExitFailure;
  }
  return kExitOk;
}

}  // namespace app
