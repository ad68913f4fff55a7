/*
 * Turns argv into RunOptions for the Runner, or into a content check, and yields the process's
 * exit code. Main declares the options with their validators, so malformed numbers are refused
 * during parsing. Run and Play then check scene names, settings, screen size and output folders,
 * and fill in the defaults. Bad arguments are explained on standard error and end in kExitBadInput
 * before a Runner is built, while a data folder that cannot be made or resolved gives
 * kExitFailure.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "app/RunOptions.h"
#include "app/Runner.h"
#include "app/StopSignal.h"
#include "app/TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Value.h"
#include "platform/scene/ContentChecker.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"

namespace app {
namespace {

constexpr int kMaxScreenSide = 16384;
constexpr size_t kMaxSettingKey = 256;

// Accepts the text only if the number fills it. from_chars skips no spaces and takes no plus sign;
// "12px" stops at the p, so ptr is not end, and "99999999999" comes back as out of range.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// CLI11 lets a number past the type's range wrap or saturate, and a NaN slip past a range check;
// these read the whole text exactly or refuse it with the range in the message.
template <typename T>
CLI::Validator WholeNumber(const std::string& what) {
  // To CLI11 an empty string means the value is accepted, and other text is the error message. The
  // lambda copies `what`, because it runs during parsing, after this function has returned.
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        T v{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        // For a signed T the test v >= 0 refuses "-1"; for an unsigned T from_chars has already
        // refused the minus sign.
        if (ec == std::errc() && ptr == end && !text.empty() && v >= 0) return "";
        return "expected " + what + ", a whole number from 0 to " +
               std::to_string(std::numeric_limits<T>::max()) + ", got \"" + text + "\"";
      },
      "N");
}

CLI::Validator FiniteSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        // from_chars reads "inf" as a valid double and infinity passes v >= 0, so isfinite is what
        // keeps a run from getting an endless length.
        if (ec == std::errc() && ptr == end && std::isfinite(v) && v >= 0) return "";
        return "expected real seconds, a finite number of at least 0, got \"" + text + "\"";
      },
      "SECONDS");
}

// The singular is for exactly 1: "1 scene", but "0 scenes" and "2 scenes".
std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

struct CommonOptions {
  std::string content;
  std::string dataDir;
  std::string platform;
};

// Each subcommand binds these options to the same struct. That works because exactly one
// subcommand is accepted per command line, so the others leave the fields untouched.
void AddCommon(CLI::App* sub, CommonOptions& common) {
  sub->add_option("--content", common.content,
                  "content folder (default: the source tree's content folder, else ./content)");
  sub->add_option("--data-dir", common.dataDir, "folder for settings and saved files");
  sub->add_option("--platform", common.platform,
                  "service settings file (default: the content folder's platform.json)");
}

std::filesystem::path ContentOf(const CommonOptions& common) {
  return common.content.empty() ? CommandLine::DefaultContent()
                                : std::filesystem::path(common.content);
}

// Validates the content without starting a Runner. Warnings are printed and counted but do not
// change the exit code; one error is enough for kExitBadInput. The summary goes to standard output
// on success and to standard error otherwise, so a script can tell the two apart by stream as well
// as by code.
int Check(const CommonOptions& common) {
  zv::World world;
  auto& scenes = world.AddSystem<zv::SceneManager>(world, zv::ContentFolder(ContentOf(common)));
  zv::ContentChecker checker(scenes);
  if (!common.platform.empty()) checker.SetPlatformFile(common.platform);
  const zv::ContentChecker::Report report = checker.Run();
  const std::string counts = Counted(report.scenes, "scene", "scenes") + ", " +
                             Counted(report.prefabs, "prefab", "prefabs") + ", " +
                             Counted(report.assets, "asset", "assets");
  for (const auto& w : report.warnings) std::cerr << "warning: " << w.ToString() << "\n";
  const std::string warnings =
      report.warnings.empty()
          ? ""
          : ", " + Counted(static_cast<int>(report.warnings.size()), "warning", "warnings");
  if (!report.errors.empty()) {
    for (const auto& e : report.errors) std::cerr << e.ToString() << "\n";
    std::cerr << "check: " << counts << ": "
              << Counted(static_cast<int>(report.errors.size()), "problem", "problems") << warnings
              << "\n";
    return kExitBadInput;
  }
  std::cout << "check: " << counts << ": no problems" << warnings << std::endl;
  return kExitOk;
}

// --scene NAME of run and play: a scene name, never a path out of the content folder.
bool TakeScene(const std::string& scene, RunOptions& options) {
  // An empty name means the option was not given; options.scene stays as it was and the start
  // scene is left to the Runner.
  if (scene.empty()) return true;
  if (!zv::ContentFolder::IsSafeRelativePath(scene)) {
    std::cerr << "--scene: \"" << scene << "\" is not a scene name\n";
    return false;
  }
  options.scene = scene;
  return true;
}

struct RunArgs {
  std::string scene;
  std::string script;
  std::optional<double> seconds;
  std::optional<long long> frames;
  double dt = 1.0 / 60.0;
  std::vector<std::string> settings;
  std::string screen;
  uint64_t seed = 1;
  bool seedGiven = false;
  bool dtGiven = false;
};

// A file to write whose folder is there (--screenshot, --record); nothing after saying why not.
std::optional<std::filesystem::path> FileToWrite(const std::string& option,
                                                 const std::string& name) {
  const std::filesystem::path file(name);
  // A bare name such as "shot.png" has an empty parent path, which would fail the folder test
  // below, so it stands for the current folder.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::cerr << option << ": expected a file in an existing folder, \"" << folder.string()
              << "\" is not one\n";
    return std::nullopt;
  }
  return file;
}

// Fills RunOptions for a headless run. The checks go in sequence and the first bad argument ends
// the call, so later problems are not reported until that one is put right.
int Run(const CommonOptions& common, const RunArgs& args) {
  RunOptions options;
  options.content = ContentOf(common);
  if (!common.platform.empty()) options.platform = common.platform;
  if (!TakeScene(args.scene, options)) return kExitBadInput;
  if (!args.script.empty()) options.script = args.script;
  options.frames = args.frames;
  // A frame count replaces the time limit: --frames 300 leaves seconds empty, and with neither
  // option the run gets 10 seconds. Both at once never get here, as the parser excludes the pair.
  options.seconds = args.frames ? std::nullopt : std::optional<double>(args.seconds.value_or(10));
  options.dt = args.dt;
  options.seed = args.seed;
  // Records which values were typed rather than defaulted, which the values themselves cannot
  // show: --seed 1 and no --seed both leave the seed at 1. The third entry stands for either way
  // of giving a length.
  options.given = {args.seedGiven, args.dtGiven, args.seconds || args.frames};
  // Settings are passed on in command-line order, and a key given twice stays in the list twice.
  for (const std::string& s : args.settings) {
    std::string error;
    auto setting = CommandLine::ParseSetting(s, error);
    if (!setting) {
      std::cerr << "--set: " << error << "\n";
      return kExitBadInput;
    }
    options.settings.push_back(*setting);
  }
  if (!args.screen.empty()) {
    std::string error;
    options.screen = CommandLine::ParseScreen(args.screen, error);
    if (!options.screen) {
      std::cerr << "--screen: " << error << "\n";
      return kExitBadInput;
    }
  }
  // A run keeps off the player's own data unless asked: by default its data lives in a fresh
  // temporary folder that goes when the run ends.
  std::optional<TempFolder> temp;
  if (common.dataDir.empty()) {
    // Failing to create the folder is the machine's problem, not the user's input, hence
    // kExitFailure.
    try {
      temp.emplace("zelvora-run-");
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return kExitFailure;
    }
    options.dataDir = temp->path();
  } else {
    options.dataDir = common.dataDir;
  }
  // The return value is worked out before temp is destroyed, so the temporary folder outlasts the
  // Runner that uses it. Moving temp into a narrower scope would remove the folder before the run
  // starts.
  return Runner(std::move(options), std::cerr).Run();
}

struct PlayArgs {
  std::string scene;
  std::optional<double> seconds;
  std::string screenshot;
  std::string script;
  std::string record;
};

// Differs from Run in using the player's own data folder unless --data-dir names another, in a
// seed taken from the clock, and in turning on the desktop and paced options. The data folder is
// resolved before the other arguments are checked, so its failure is the one reported when both
// are wrong.
int Play(const CommonOptions& common, const PlayArgs& args) {
  RunOptions options;
  options.content = ContentOf(common);
  if (!common.platform.empty()) options.platform = common.platform;
  try {
    options.dataDir = zv::DataFolder::Resolve(
        common.dataDir.empty() ? std::nullopt
                               : std::optional<std::filesystem::path>(common.dataDir));
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return kExitFailure;
  }
  if (!TakeScene(args.scene, options)) return kExitBadInput;
  if (!args.screenshot.empty()) {
    options.screenshot = FileToWrite("--screenshot", args.screenshot);
    if (!options.screenshot) return kExitBadInput;
  }
  if (!args.record.empty()) {
    options.record = FileToWrite("--record", args.record);
    if (!options.record) return kExitBadInput;
  }
  // Left empty when --seconds is absent; unlike Run, no default length is put in, so play goes on
  // until quit.
  options.seconds = args.seconds;
  if (!args.script.empty()) options.script = args.script;
  // The clock's tick count makes sessions start from different seeds.
  options.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  options.desktop = true;
  options.paced = true;
  return Runner(std::move(options), std::cerr).Run();
}

}  // namespace

std::optional<std::pair<std::string, int>> CommandLine::ParseSetting(std::string_view text,
                                                                     std::string& error) {
  // Splits at the first "=", so "coins=5" gives the key "coins" and 5, while "a=b=3" gives the key
  // "a" and is refused because "b=3" is not an integer.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    error = "expected KEY=INT, got \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  const std::string_view key = text.substr(0, eq);
  if (key.empty() || key.size() > kMaxSettingKey) {
    error = "expected a key of 1 to " + std::to_string(kMaxSettingKey) + " characters before \"=\"";
    return std::nullopt;
  }
  for (char c : key) {
    // The cast matters where char is signed: a byte of 0x80 or more, as in UTF-8 text, would be
    // negative there and count as a control character.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
      error =
          "expected a key without spaces or control characters, got \"" + std::string(key) + "\"";
      return std::nullopt;
    }
  }
  const auto value = ParseInt(text.substr(eq + 1));
  if (!value) {
    error = "expected an integer after \"" + std::string(key) + "=\", got \"" +
            std::string(text.substr(eq + 1)) + "\"";
    return std::nullopt;
  }
  return std::make_pair(std::string(key), *value);
}

std::optional<std::pair<int, int>> CommandLine::ParseScreen(std::string_view text,
                                                            std::string& error) {
  // Splits at the first "x": "1280x720" gives 1280 and 720, while "1280x720x2" fails because
  // "720x2" is not an integer. With no "x" both halves stay empty and share the error below.
  const size_t x = text.find('x');
  const auto w = x == std::string_view::npos ? std::nullopt : ParseInt(text.substr(0, x));
  const auto h = x == std::string_view::npos ? std::nullopt : ParseInt(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxScreenSide || *h > kMaxScreenSide) {
    error = "expected WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxScreenSide) +
            " each), got \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  return std::make_pair(*w, *h);
}

std::filesystem::path CommandLine::DefaultContent() {
  std::error_code ec;
  // This link exists on Linux. Where it cannot be read, ec is set and the relative "content"
  // folder is used instead of an exception ending the program.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Goes up two folders from the one holding the executable: /w/build/bin/zelvora gives
    // /w/build/bin/../../content, which normalizes to /w/content.
    std::filesystem::path beside = (exe.parent_path() / ".." / ".." / "content").lexically_normal();
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return "content";
}

// Sets up the parser, parses, and hands over to one subcommand. The option targets are locals
// bound by reference, so they must be declared before the options and stay alive until parse has
// filled them.
int CommandLine::Main(int argc, char** argv) {
  CLI::App cli{"Zelvora: the game, its headless runner and its content checker"};
  cli.require_subcommand(1);

  CommonOptions common;
  RunArgs runArgs;

  CLI::App* run = cli.add_subcommand("run", "run headless, scripted, as fast as the CPU allows");
  AddCommon(run, common);
  run->add_option("--scene", runArgs.scene, "start scene (default: the first in project.json)");
  run->add_option("--script", runArgs.script, "JSON script of steps");
  auto* seconds = run->add_option("--seconds", runArgs.seconds, "real seconds to run (default 10)")
                      ->check(FiniteSeconds());
  auto* frames = run->add_option("--frames", runArgs.frames, "frames to run")
                     ->check(WholeNumber<long long>("a count of frames"));
  // Giving both becomes a parse error, so Run never has to choose between two lengths.
  seconds->excludes(frames);
  run->add_option("--dt", runArgs.dt, "real seconds per frame (default 1/60)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            // NaN fails both comparisons and infinity fails the upper one, so no separate finite
            // test is needed. Zero is refused because a frame must move time forward.
            if (ec == std::errc() && ptr == end && v > 0 && v <= RunOptions::kMaxDt) return "";
            return "expected real seconds per frame, more than 0 and at most " +
                   zv::FormatReal(RunOptions::kMaxDt) + ", got \"" + text + "\"";
          },
          "SECONDS"));
  // Each --set takes exactly one value, and TakeAll gathers the repeats, so "--set a=1 --set b=2"
  // fills the vector with both.
  run->add_option("--set", runArgs.settings, "KEY=INT: a setting written before the first frame")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  run->add_option("--screen", runArgs.screen, "WxH: overrides project.json's screen size");
  run->add_option("--seed", runArgs.seed, "seed of the run's random generator (default 1)")
      ->check(WholeNumber<uint64_t>("a seed"));

  CLI::App* check = cli.add_subcommand("check", "validate every scene, prefab and asset");
  AddCommon(check, common);

  PlayArgs playArgs;
  CLI::App* play = cli.add_subcommand("play", "play the game in the desktop window");
  AddCommon(play, common);
  play->add_option("--scene", playArgs.scene, "start scene (default: the first in project.json)");
  play->add_option("--seconds", playArgs.seconds, "real seconds to play (default: until quit)")
      ->check(FiniteSeconds());
  play->add_option("--screenshot", playArgs.screenshot,
                   "FILE.png: write the last frame there when play ends");
  play->add_option("--script", playArgs.script,
                   "JSON script of steps, at real seconds (screenshot steps need the window)");
  play->add_option("--record", playArgs.record,
                   "FILE.json: record the session's input as a script for `run --script`");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and returns 0 for a request such as --help. CLI11's own
    // nonzero codes are folded into kExitBadInput to keep to the codes of ExitCode.h.
    const int code = cli.exit(e);
    return code == 0 ? kExitOk : kExitBadInput;
  }

  StopSignal::Install();
  // The bound variables already hold defaults, so only the parser's count can tell whether the
  // option was present.
  runArgs.seedGiven = run->count("--seed") > 0;
  runArgs.dtGiven = run->count("--dt") > 0;
  if (run->parsed()) return Run(common, runArgs);
  if (check->parsed()) return Check(common);
  if (play->parsed()) return Play(common, playArgs);
  // parse refuses a command line without a subcommand, so one of the branches above has already
  // returned.
  return kExitBadInput;
}

}  // namespace app
