#include "app/Runner.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/ExitCode.h"
#include "app/RunnerScript.h"
#include "app/ServiceSetup.h"
#include "app/SessionRecorder.h"
#include "app/StepContext.h"
#include "app/StopSignal.h"
#include "core/SaveLoadData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DesktopLoader.h"
#include "platform/reflect/Value.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/InputFile.h"
#include "platform/storage/SettingsStore.h"

namespace app {
namespace {

// When the player falls this far behind real time (a stall, a debugger), it stops catching up.
constexpr double kMaxLagSeconds = 1.0;
// How to give the window a display on a machine without one (xvfb-run is in Debian's xvfb).
constexpr const char* kVirtualDisplayHint =
    "xvfb-run -a -s \"-screen 0 1280x720x24\" zelvora play [options]";

void PrintErrors(const zv::ContentErrors& errors, std::ostream& err) {
  for (const auto& e : errors) err << e.ToString() << "\n";
}

// Each step of a run answers with the exit code when the run ends there, or nothing to go on.
using Outcome = std::optional<int>;

// The data folder is this process's before anything (services included) writes to it.
Outcome TakeDataFolder(const RunOptions& options, std::unique_ptr<zv::DataFolderLock>& lock,
                       std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    err << options.dataDir.string() << ": cannot create the data folder: " << ec.message() << "\n";
    return kExitFailure;
  }
  std::string lockError;
  lock = zv::DataFolderLock::Take(options.dataDir, lockError);
  if (!lock) {
    err << lockError << "\n";
    return kExitFailure;
  }
  return std::nullopt;
}

Outcome PrepareWorld(zv::World& world, zv::SceneManager& scenes, const RunOptions& options,
                     std::unique_ptr<zv::DataFolderLock>& lock, std::ostream& err) {
  zv::ContentErrors errors;
  if (!scenes.LoadProject(errors)) {
    PrintErrors(errors, err);
    return kExitBadInput;
  }
  if (Outcome exit = TakeDataFolder(options, lock, err)) return exit;
  if (!ServiceSetup::Install(world, options, err)) return kExitBadInput;
  if (options.screen) {
    world.project().screenWidth = options.screen->first;
    world.project().screenHeight = options.screen->second;
  }
  return std::nullopt;
}

// The whole script is read and checked before anything runs.
Outcome ReadScript(const RunOptions& options, const zv::ProjectSettings& project,
                   std::optional<RunnerScript>& script, std::ostream& err) {
  if (!options.script) return std::nullopt;
  const std::string scriptName = options.script->string();
  std::string why;
  const auto text = zv::InputFile::Read(*options.script, why);
  if (!text) {
    err << scriptName << ": cannot read the script (" << why << ")\n";
    return kExitBadInput;
  }
  std::vector<std::string> problems;
  script = RunnerScript::ParseText(*text, project, problems);
  if (!script) {
    for (const auto& p : problems) err << scriptName << ": " << p << "\n";
    return kExitBadInput;
  }
  return std::nullopt;
}

// A replayed recording starts the run as the session started, where the command line is silent.
void TakeRecording(const RecordedSession& session, RunOptions& options) {
  if (!options.given.seed) options.seed = session.seed;
  if (!options.given.dt) options.dt = session.dt;
  if (!options.scene) options.scene = session.scene;
  if (!options.given.length) {
    options.seconds.reset();
    options.frames.reset();
  }
}

// The session's settings go into a store that holds none yet (a fresh folder); a store of the
// player's own keeps its values.
void PlaceRecordedSettings(const RecordedSession& session, zv::SettingsStore& store,
                           const std::filesystem::path& folder) {
  if (session.settings.empty()) return;
  if (!store.All().empty()) {
    zv::log::Runner((folder / "settings.db").string() +
                    " holds settings of its own: the recording's are not written over them");
    return;
  }
  for (const auto& [key, value] : session.settings) store.SetInt(key, value);
}

// The settings store in the data folder, with a replayed session's settings and then the run's
// own written first.
Outcome OpenSettings(zv::World& world, const RunOptions& options, const RecordedSession* recording,
                     zv::SettingsStore*& settings, std::ostream& err) {
  zv::DataFolder::SetCurrent(world, options.dataDir);
  std::unique_ptr<zv::SettingsStore> store;
  try {
    store = zv::SettingsStore::Open(options.dataDir / "settings.db");
  } catch (const std::exception& e) {
    err << (options.dataDir / "settings.db").string() << ": " << e.what() << "\n";
    return kExitFailure;
  }
  if (!store) {
    err << (options.dataDir / "settings.db").string() << ": cannot open the settings store\n";
    return kExitFailure;
  }
  if (recording) PlaceRecordedSettings(*recording, *store, options.dataDir);
  for (const auto& [key, value] : options.settings) store->SetInt(key, value);
  settings = store.get();
  world.SetService<zv::SettingsStore>(std::move(store));
  return std::nullopt;
}

// The desktop window opens before the first scene loads, so sound goes to its device from the
// start. Without a display the run goes on headless, paced to real time.
Outcome OpenWindow(zv::World& world, const RunOptions& options, zv::DesktopHost*& player,
                   std::ostream& err) {
  if (!options.desktop) return std::nullopt;
  std::string why;
  zv::DesktopHost* desktop = zv::DesktopLoader::AddPlayer(world, why);
  if (desktop && desktop->Create(world, {}, why)) {
    player = desktop;
  } else if (options.screenshot) {
    err << options.screenshot->string() << ": a screenshot needs the desktop window, and " << why
        << "; try: " << kVirtualDisplayHint << "\n";
    return kExitFailure;
  } else {
    zv::log::Runner(why + ": running headless");
    err << "for the game's window without a display, use a virtual one: " << kVirtualDisplayHint
        << "\n";
  }
  return std::nullopt;
}

// The files of the data folder that hold the game's state besides the settings: the save.
std::vector<std::pair<std::string, std::string>> GameFiles(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  const std::string name(game::SaveLoadData::fileName);
  std::string why;
  std::error_code ec;
  if (!std::filesystem::exists(folder / name, ec)) return files;
  if (auto bytes = zv::InputFile::Read(folder / name, why, RecordedSession::kMaxFileBytes)) {
    files.emplace_back(name, std::move(*bytes));
  } else {
    zv::log::Warning((folder / name).string() + ": not in the recording (" + why + ")");
  }
  return files;
}

// A replay starts with the session's files where the data folder has none of that name (a fresh
// folder never has): a folder of the player's own keeps its files.
void PlaceRecordedFiles(const RecordedSession& session, const std::filesystem::path& folder) {
  for (const auto& [name, bytes] : session.files) {
    std::error_code ec;
    if (std::filesystem::exists(folder / name, ec) || ec) {
      zv::log::Runner((folder / name).string() +
                      " is already there: the recording's copy is not written over it");
    } else if (!zv::AtomicFile::Write(folder / name, bytes, /*keepBackup=*/false)) {
      zv::log::Runner((folder / name).string() + ": the recording's copy cannot be written");
    }
  }
}

// The recording starts before the first scene loads, so a crash while loading is in it too.
Outcome StartRecording(zv::World& world, const zv::SettingsStore& settings,
                       const zv::DesktopHost* player, const std::string& scene,
                       const RunOptions& options, std::unique_ptr<SessionRecorder>& recorder,
                       std::ostream& err) {
  if (!options.record) return std::nullopt;
  RecordedSession session;
  session.seed = options.seed;
  session.dt = options.dt;
  session.scene = scene;
  session.settings = settings.All();
  session.files = GameFiles(options.dataDir);
  session.adsWaitForPlayer = player != nullptr;
  std::string why;
  recorder = SessionRecorder::Start(*options.record, session, world, why);
  if (!recorder) {
    err << why << "\n";
    return kExitFailure;
  }
  zv::log::Runner("recording the session to " + options.record->string());
  return std::nullopt;
}

// In the window full-screen ads wait for the player to close them; a replay of such a session
// has them wait for its closeAd steps.
void KeepAdsForThePlayer(zv::World& world) {
  if (auto* network = world.GetSystem<zv::SimulatedAdNetwork>()) {
    network->SetClosesByItself(false);
  }
}

// Headless paced runs: frame n is due n deltas after the pace started; after a long stall the
// pace starts again instead of catching up.
class Pacer {
 public:
  explicit Pacer(double dt) : dt_(dt), start_(std::chrono::steady_clock::now()) {}

  void WaitForNextFrame() {
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(static_cast<double>(frame_) * dt_));
    const auto lag = std::chrono::steady_clock::now() - due;
    if (lag > std::chrono::duration<double>(kMaxLagSeconds)) {
      start_ = std::chrono::steady_clock::now();
      frame_ = 0;
    } else {
      std::this_thread::sleep_until(due);
    }
    ++frame_;
  }

 private:
  double dt_;
  std::chrono::steady_clock::time_point start_;
  long long frame_ = 0;
};

// How the frames ended: an exit code when a failure ended them, and whether a signal did.
struct FramesEnd {
  Outcome exit;
  bool interrupted = false;
  long long frames = 0;
};

FramesEnd RunFrames(zv::World& world, zv::SceneManager& scenes, std::optional<RunnerScript>& script,
                    StepContext& ctx, zv::DesktopHost* player, SessionRecorder* recorder,
                    const RunOptions& options, std::ostream& err) {
  const bool replaying = script && script->recording();
  const bool adsWaitForPlayer = replaying && script->recording()->adsWaitForPlayer;
  const std::string scriptName = options.script ? options.script->string() : "";
  Pacer pacer(options.dt);
  FramesEnd end;
  while (true) {
    const double now = world.time().realTime;
    if (script) {
      script->RunDue(now, ctx);
      if (!ctx.failures().empty()) {
        for (const auto& f : ctx.failures()) err << scriptName << ": " << f << "\n";
        end.exit = kExitBadInput;
        return end;
      }
      if (ctx.quitRequested()) break;
    }
    if (options.frames && end.frames >= *options.frames) break;
    if (!options.frames && options.seconds && now + kTimeTolerance >= *options.seconds) break;
    if (StopSignal::Raised()) {
      end.interrupted = true;
      break;
    }
    double dt = options.dt;
    if (player) {
      // The window keeps the pace (vsync, else its limiter) and hands over the real delta; a
      // recorded session keeps to the fixed one, so that its replay steps the very same frames
      // (and so does a recording replayed in the window).
      const double real = player->BeginFrame(world);
      if (!recorder && !replaying) dt = real;
      if (player->quitRequested()) break;
    } else if (options.paced) {
      pacer.WaitForNextFrame();
    }
    // The same sum of deltas the world's clock makes.
    if (recorder) recorder->FrameStarts(world.time().realTime + dt);
    if (adsWaitForPlayer) KeepAdsForThePlayer(world);
    world.Step(dt);
    if (player) player->EndFrame();
    ++end.frames;
    if (!scenes.errors().empty()) {
      PrintErrors(scenes.errors(), err);
      end.exit = kExitBadInput;
      return end;
    }
    if (world.quitRequested()) break;
  }
  return end;
}

// After the frames: the screenshot, the window closed, the steps that never came due.
int Finish(zv::World& world, zv::DesktopHost* player, std::optional<RunnerScript>& script,
           StepContext& ctx, const FramesEnd& end, const RunOptions& options, std::ostream& err) {
  if (player && options.screenshot) {
    std::string why;
    if (!player->SaveScreenshot(world, *options.screenshot, why)) {
      err << why << "\n";
      return kExitFailure;
    }
    zv::log::Runner("screenshot written to " + options.screenshot->string());
  }
  if (player) player->Destroy();

  if (script && !end.interrupted) {
    for (const ScriptStep* s : script->Pending()) {
      ctx.Begin(s->index);
      ctx.Warn("did not run: it is due at " + zv::FormatReal(s->at) + " s, the run ended at " +
               zv::FormatReal(world.time().realTime) + " s");
    }
  }
  if (end.interrupted) {
    zv::log::Runner("stopped by a signal after " + std::to_string(end.frames) + " frames");
    return options.paced ? kExitOk : kExitFailure;
  }
  return kExitOk;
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
  if (Outcome exit = PrepareWorld(world, scenes, options_, dataLock_, err_)) return *exit;
  std::optional<RunnerScript> script;
  if (Outcome exit = ReadScript(options_, world.project(), script, err_)) return *exit;
  const RecordedSession* recording =
      script && script->recording() ? &*script->recording() : nullptr;
  if (recording) TakeRecording(*recording, options_);
  zv::SettingsStore* settings = nullptr;
  if (Outcome exit = OpenSettings(world, options_, recording, settings, err_)) return *exit;
  if (recording) PlaceRecordedFiles(*recording, options_.dataDir);
  world.random().Seed(options_.seed);
  zv::DesktopHost* player = nullptr;
  if (Outcome exit = OpenWindow(world, options_, player, err_)) return *exit;

  LogSceneLoads(scenes);
  const std::string start = options_.scene.value_or(world.project().scenes.front());
  std::unique_ptr<SessionRecorder> recorder;
  if (Outcome exit = StartRecording(world, *settings, player, start, options_, recorder, err_)) {
    return *exit;
  }
  if (recorder && player) player->SetInputListener(recorder.get());
  if (recorder && script) {
    script->OnStepRun([&recorder](const ScriptStep& s, double now) { recorder->Record(s, now); });
  }
  if (!scenes.LoadSceneNow(start) || !scenes.errors().empty()) {
    PrintErrors(scenes.errors(), err_);
    return kExitBadInput;
  }
  StepContext ctx(world, scenes, *settings);
  ctx.SetDesktop(player);
  const FramesEnd end =
      RunFrames(world, scenes, script, ctx, player, recorder.get(), options_, err_);
  if (recorder) {
    if (player) player->SetInputListener(nullptr);
    recorder->Finish();
  }
  if (end.exit) return *end.exit;
  return Finish(world, player, script, ctx, end, options_, err_);
}

}  // namespace app
