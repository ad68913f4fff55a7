#pragma once
// SessionRecorder: writes what a played session hands the game (the window's axes, buttons,
// pointer, clicks and focus, and the steps of the session's own script) as a runner script, so
// `zelvora run --script FILE` replays the session headless. The first step is the session's
// header (RecordedSession); each later step is at the real time of the frame it came in.
//
// The file is a whole runner script after every write, never half of one: it always ends in a
// `quit` step at the end of the frame the session has begun, padded to a fixed width, and each
// new step is written over that ending together with a fresh one (in place when the write stays
// within one page of the file, else in a copy renamed over it, since only a write within one page
// lands whole when the process is killed during it). A session that crashes leaves
// a script that replays up to and including the frame it crashed in. The file starts as a
// temporary one beside FILE, renamed over it once the header is in. While the recording is made,
// a crash report names it (CrashReporter::SetRecording).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/RecordedSession.h"
#include "platform/host/DesktopHost.h"

namespace zv {
class World;
}

namespace app {

struct ScriptStep;

class SessionRecorder final : public zv::DesktopHost::InputListener {
 public:
  // Starts the recording of `world`'s session at `file` (replacing what is there); nullptr (and
  // `why` set) when it cannot be written.
  [[nodiscard]] static std::unique_ptr<SessionRecorder> Start(const std::filesystem::path& file,
                                                              const RecordedSession& header,
                                                              zv::World& world, std::string& why);
  // Finishes the recording if Finish has not.
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The recording's file.
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  // Whether writes still reach the file (a failed write ends the recording, with an error).
  [[nodiscard]] bool recording() const { return fd_ >= 0; }

  // A script step of the session that has just run at `now`; kept as written, at `now`. Steps
  // that only make sense in the window (screenshots) and a header are left out.
  void Record(const ScriptStep& step, double now);
  // The frame about to run ends at `end` (real seconds): the replay runs through it.
  void FrameStarts(double end);
  // Ends the recording at the world's real time: its quit step, then the file is synced and closed.
  void Finish();

  void Axis(std::string_view name, float value) override;
  void Press(std::string_view button) override;
  void Pointer(float x, float y) override;
  void Click(const zv::GameObject& button) override;
  void Focus(bool hasFocus) override;
  void CloseAd() override;

 private:
  SessionRecorder(std::filesystem::path file, int fd, zv::World& world);

  // Writes a step { "at": at, kind: body } before the ending.
  void Write(double at, std::string_view kind, const zv::Json& body);
  // Writes `lines` and the ending (quit at `end`) at the ending's place.
  void WriteAtEnd(const std::string& lines, double end);
  // Writes `text` at the ending's place in a copy of the file, then renames the copy over it.
  bool ReplaceEnding(const std::string& text);
  void Fail(const std::string& what);

  std::filesystem::path file_;
  int fd_ = -1;
  zv::World& world_;
  bool finished_ = false;
  long long endOffset_ = 0;  // where the ending starts
  double end_ = 0;           // the ending's quit time
  bool pointerKnown_ = false;
  glm::vec2 pointer_{0.0f};
};

}  // namespace app
