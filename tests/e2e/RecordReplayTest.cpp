// A played session recorded with `play --record` replays headless with `run --script` to the same
// probes: once without a display (the script's own steps) and once in the desktop window on a
// virtual display, driven by key presses and mouse moves sent to the display as a player's would.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "app/TempFolder.h"
#include "storage/TempDir.h"
#include "support/RunProcess.h"

#include <nlohmann/json.hpp>

// Last: the X headers define macros (None, True, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

const std::string kLoopback = std::string(ZV_SOURCE_DIR) + "/tests/e2e/loopback.platform.json";

// In the classroom: the teacher walks while the session's keys or steps say so; the probes near
// the end say where the session left the game.
constexpr const char* kScript = R"([
  { "at": 0, "set": { "static": "level_selection_script.level", "value": 7 } },
  { "at": 0.5, "axes": { "Horizontal": 1 } },
  { "at": 0.8, "press": "Run" },
  { "at": 1.1, "axes": { "Horizontal": 0 } },
  { "at": 1.9, "print": { "ref": "Player", "field": "position" } },
  { "at": 1.9, "print": { "ref": "Player", "field": "rotation" } },
  { "at": 1.9, "print": { "ref": "Player", "component": "Animator", "field": "state" } },
  { "at": 1.9, "print": { "ref": "Player", "component": "Animator", "field": "params.Walk" } },
  { "at": 1.9, "print": { "setting": "coin" } }
])";

std::vector<std::string> Probes(const zvtest::RunProcess::Result& r) {
  std::vector<std::string> out;
  for (const std::string& line : r.OutLines()) {
    if (line.find(" probe ") != std::string::npos) out.push_back(line);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Replays `recording` headless from a fresh data folder and expects the session's probes.
void ExpectTheReplayMatches(const std::filesystem::path& recording,
                            const zvtest::RunProcess::Result& session) {
  const auto replay =
      zvtest::RunProcess::Zelvora({"run", "--script", recording.string()}).TimeLimit(60).Run();
  ASSERT_EQ(replay.exitCode, 0) << replay.Describe();
  const std::vector<std::string> played = Probes(session);
  ASSERT_FALSE(played.empty()) << session.Describe();
  EXPECT_EQ(Joined(Probes(replay)), Joined(played)) << replay.Describe();
  EXPECT_EQ(replay.out.find("did not run"), std::string::npos) << replay.out;
}

TEST(RecordedSession, APlayedSessionWithoutADisplayReplaysToItsProbes) {
  zv::storage_test::TempDir dir;
  zv::storage_test::WriteBytes(dir / "script.json", kScript);
  const auto session =
      zvtest::RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", ZV_EXECUTABLE,
                          "play", "--platform", kLoopback, "--scene", "Classroom", "--script",
                          (dir / "script.json").string(), "--record", (dir / "bug.json").string(),
                          "--seconds", "2", "--data-dir", (dir / "data").string()})
          .TimeLimit(60)
          .Run();
  ASSERT_EQ(session.exitCode, 0) << session.Describe();
  EXPECT_NE(session.out.find("runner recording the session to " + (dir / "bug.json").string()),
            std::string::npos)
      << session.out;
  ExpectTheReplayMatches(dir / "bug.json", session);
}

// [SECTION] A virtual display and a player's keys and mouse on it

// Xvfb on a display number of its own choosing, ended with the test. Its screen is small, so the
// window shrinks to fit and drawing it in software costs the shared machine little.
class VirtualDisplay {
 public:
  static std::optional<VirtualDisplay> Start() {
    int ready[2];
    if (pipe(ready) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      // Ends with the test even when the test does not get to stop it: the display would keep
      // the test's output open and the test runner waiting for it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x360x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (pid < 0 || number.empty()) {
      if (pid > 0) Stop(pid);
      return std::nullopt;
    }
    return VirtualDisplay(pid, ":" + number);
  }
  VirtualDisplay(VirtualDisplay&& other) noexcept
      : pid_(other.pid_), name_(std::move(other.name_)) {
    other.pid_ = -1;
  }
  VirtualDisplay& operator=(VirtualDisplay&&) = delete;
  ~VirtualDisplay() {
    if (pid_ > 0) Stop(pid_);
  }
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
  static void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  pid_t pid_;
  std::string name_;
};

// Key presses and pointer moves through the display server's test extension: the window gets
// them exactly as from a keyboard and a mouse. The libraries are loaded when there.
class PlayerHands {
 public:
  static std::optional<PlayerHands> Open(const std::string& display) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11 || !xtst) return std::nullopt;
    PlayerHands h;
    h.open_ = reinterpret_cast<decltype(h.open_)>(dlsym(x11, "XOpenDisplay"));
    h.close_ = reinterpret_cast<decltype(h.close_)>(dlsym(x11, "XCloseDisplay"));
    h.sync_ = reinterpret_cast<decltype(h.sync_)>(dlsym(x11, "XSync"));
    h.keycode_ = reinterpret_cast<decltype(h.keycode_)>(dlsym(x11, "XKeysymToKeycode"));
    h.tree_ = reinterpret_cast<decltype(h.tree_)>(dlsym(x11, "XQueryTree"));
    h.attributes_ = reinterpret_cast<decltype(h.attributes_)>(dlsym(x11, "XGetWindowAttributes"));
    h.free_ = reinterpret_cast<decltype(h.free_)>(dlsym(x11, "XFree"));
    h.key_ = reinterpret_cast<decltype(h.key_)>(dlsym(xtst, "XTestFakeKeyEvent"));
    h.motion_ = reinterpret_cast<decltype(h.motion_)>(dlsym(xtst, "XTestFakeMotionEvent"));
    h.button_ = reinterpret_cast<decltype(h.button_)>(dlsym(xtst, "XTestFakeButtonEvent"));
    auto setErrorHandler =
        reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
    if (!setErrorHandler) return std::nullopt;
    // A window may go away between listing the screen's windows and asking about one of them
    // (the game replaces a window while it starts); the default handler would end the test.
    setErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (!h.open_ || !h.close_ || !h.sync_ || !h.keycode_ || !h.tree_ || !h.attributes_ ||
        !h.free_ || !h.key_ || !h.motion_ || !h.button_) {
      return std::nullopt;
    }
    h.display_ = h.open_(display.c_str());
    if (!h.display_) return std::nullopt;
    return h;
  }
  PlayerHands(PlayerHands&& other) noexcept { *this = std::move(other); }
  PlayerHands& operator=(PlayerHands&& other) noexcept {
    std::swap(display_, other.display_);
    open_ = other.open_, close_ = other.close_, sync_ = other.sync_, keycode_ = other.keycode_;
    tree_ = other.tree_, attributes_ = other.attributes_, free_ = other.free_;
    key_ = other.key_, motion_ = other.motion_, button_ = other.button_;
    return *this;
  }
  ~PlayerHands() {
    if (display_) close_(display_);
  }

  // Whether a window shows on the screen (the game's, once its first frame is drawn).
  bool WindowShown() {
    Window root = DefaultRootWindow(display_);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!tree_(display_, root, &root, &parent, &children, &count)) return false;
    bool shown = false;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (attributes_(display_, children[i], &a) && a.map_state == IsViewable) shown = true;
    }
    if (children) free_(children);
    return shown;
  }
  void Key(KeySym key, bool down) {
    key_(display_, keycode_(display_, key), down ? True : False, 0);
    sync_(display_, False);
  }
  void MoveTo(int x, int y) {
    motion_(display_, 0, x, y, 0);
    sync_(display_, False);
  }
  void Button(unsigned int button, bool down) {
    button_(display_, button, down ? True : False, 0);
    sync_(display_, False);
  }

 private:
  PlayerHands() = default;
  Display* display_ = nullptr;
  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  int (*sync_)(Display*, Bool) = nullptr;
  KeyCode (*keycode_)(Display*, KeySym) = nullptr;
  Status (*tree_)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
  Status (*attributes_)(Display*, Window, XWindowAttributes*) = nullptr;
  int (*free_)(void*) = nullptr;
  int (*key_)(Display*, unsigned int, Bool, unsigned long) = nullptr;
  int (*motion_)(Display*, int, int, int, unsigned long) = nullptr;
  int (*button_)(Display*, unsigned int, Bool, unsigned long) = nullptr;
};

void Hold(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The game process whose command line names `file` (the one this test started), or -1.
pid_t GameNaming(const std::string& file) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string cmdline{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (cmdline.find(file) != std::string::npos &&
        cmdline.find(ZV_EXECUTABLE) != std::string::npos) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return -1;
}

// The real time of the recording's last step (its ending), or -1.
double RecordedUpTo(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return -1;
  const std::string text = zv::storage_test::ReadBytes(file);
  const size_t last = text.rfind("{\"at\":");
  return last == std::string::npos ? -1 : std::stod(text.substr(last + 6));
}

TEST(RecordedSession, ADesktopSessionDrivenByKeysAndMouseReplaysHeadlessToItsProbes) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not on PATH";
  std::optional<VirtualDisplay> display = VirtualDisplay::Start();
  if (!display) GTEST_SKIP() << "Xvfb would not start";
  std::optional<PlayerHands> hands = PlayerHands::Open(display->name());
  if (!hands) GTEST_SKIP() << "no X test extension (libXtst) to send keys to " << display->name();

  zv::storage_test::TempDir dir;
  // Probes all along: the session runs until the test has seen its input arrive and stops it.
  nlohmann::json script = nlohmann::json::parse(kScript);
  for (int i = 1; i <= 600; ++i) {
    const double at = i * 0.25;
    script.push_back({{"at", at}, {"print", {{"ref", "Player"}, {"field", "position"}}}});
    script.push_back({{"at", at}, {"print", {{"ref", "Player"}, {"field", "rotation"}}}});
  }
  zv::storage_test::WriteBytes(dir / "script.json", script.dump());
  // The display stack keeps allocations for the life of the process (see DesktopPlayerTest).
  zvtest::RunProcess play({"/usr/bin/env", "DISPLAY=" + display->name(),
                           "ASAN_OPTIONS=detect_leaks=0", ZV_EXECUTABLE, "play", "--platform",
                           kLoopback, "--scene", "Classroom", "--script",
                           (dir / "script.json").string(), "--record", (dir / "bug.json").string(),
                           "--data-dir", (dir / "data").string()});
  play.TimeLimit(240);
  zvtest::RunProcess::Result session;
  std::thread game([&] { session = play.Run(); });

  // Once the window shows: the pointer over it, W held (walk forward), Space, a right-button drag
  // (the camera turns), Shift.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!hands->WindowShown() && std::chrono::steady_clock::now() < deadline) Hold(0.05);
  hands->MoveTo(320, 180);
  // The window reads held keys once a frame, and frames may be slow here: W stays down until the
  // recording shows the game saw it.
  hands->Key(XK_w, true);
  const auto seen = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto recorded = [&dir](const std::string& text) {
    std::error_code ec;
    return std::filesystem::exists(dir / "bug.json", ec) &&
           zv::storage_test::ReadBytes(dir / "bug.json").find(text) != std::string::npos;
  };
  while (!recorded("\"Vertical\":1") && std::chrono::steady_clock::now() < seen) {
    Hold(0.02);
  }
  hands->Key(XK_w, false);
  hands->Key(XK_space, true);
  hands->Key(XK_space, false);
  hands->Button(3, true);
  for (int x = 320; x <= 380; x += 10) {
    hands->MoveTo(x, 180);
    Hold(0.03);
  }
  hands->Button(3, false);
  hands->Key(XK_Shift_L, true);
  hands->Key(XK_Shift_L, false);
  // A second of game time after the last input, then the player stops the game (SIGTERM ends
  // `play` cleanly, like closing the window).
  while (!recorded("\"Mouse X\"") && std::chrono::steady_clock::now() < seen) Hold(0.02);
  const double inputsAt = RecordedUpTo(dir / "bug.json");
  while (RecordedUpTo(dir / "bug.json") < inputsAt + 1.0 &&
         std::chrono::steady_clock::now() < seen) {
    Hold(0.05);
  }
  const pid_t pid = GameNaming((dir / "bug.json").string());
  if (pid > 0) kill(pid, SIGTERM);
  game.join();

  ASSERT_EQ(session.exitCode, 0) << session.Describe();
  EXPECT_EQ(session.out.find("running headless"), std::string::npos) << session.out;
  const std::string recording = zv::storage_test::ReadBytes(dir / "bug.json");
  // The window's own input is in the recording, beside the script's steps.
  EXPECT_NE(recording.find("\"adsWaitForPlayer\":true"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\"Vertical\":1"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\"press\":\"Jump\""), std::string::npos) << recording;
  EXPECT_NE(recording.find("\"Mouse X\""), std::string::npos) << recording;
  EXPECT_NE(recording.find("\"pointer\":["), std::string::npos) << recording;
  ExpectTheReplayMatches(dir / "bug.json", session);
}

}  // namespace
