#include "app/SessionRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "app/ObjectLookup.h"
#include "app/ScriptStep.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/CrashReporter.h"

namespace app {
namespace {

// The ending `{"at":T,"quit":true}` is padded to this width, so a newer one always covers an
// older one exactly (a real prints in at most 24 characters).
constexpr size_t kEndingWidth = 64;

std::string Ending(double end) {
  std::string step = zv::Json{{"at", end}, {"quit", true}}.dump();
  step.resize(std::max(step.size(), kEndingWidth), ' ');
  return step + "\n]\n";
}

std::string StepLine(double at, std::string_view kind, const zv::Json& body) {
  zv::Json step = zv::Json::object();
  step["at"] = at;
  step[std::string(kind)] = body;
  return step.dump() + ",\n";
}

bool WriteAll(int fd, const std::string& text, long long offset) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = pwrite(fd, text.data() + done, text.size() - done,
                             static_cast<off_t>(offset + static_cast<long long>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Copies the first `bytes` bytes of `from` to the start of `to`, in the kernel where it can.
bool CopyPrefix(int from, int to, long long bytes) {
  off_t in = 0;
  off_t out = 0;
  while (in < bytes) {
    const ssize_t n = copy_file_range(from, &in, to, &out, static_cast<size_t>(bytes - in), 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return false;
    break;  // not between these files: copy through a buffer
  }
  std::string buffer(size_t{64} * 1024, '\0');
  while (in < bytes) {
    const ssize_t n =
        pread(from, buffer.data(), std::min(buffer.size(), static_cast<size_t>(bytes - in)), in);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (!WriteAll(to, buffer.substr(0, static_cast<size_t>(n)), in)) return false;
    in += n;
  }
  return true;
}

// Whether the bytes [offset, offset + size) lie in one page of the file. The system writes such a
// piece whole even when the process is killed in the middle of the call; a piece across a page
// boundary can be cut there, the first page new and the rest as it was.
bool OnePage(long long offset, size_t size) {
  static const long long page = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
  return offset / page == (offset + static_cast<long long>(size) - 1) / page;
}

// The ref a click step names `object` by: its path, with its scene's name when a path alone
// would find another object first.
std::string RefOf(const zv::GameObject& object) {
  std::string path = object.Path();
  if (ObjectLookup::Find(object.world(), path) == &object || !object.scene()) return path;
  return object.scene()->name() + ":" + path;
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::Start(const std::filesystem::path& file,
                                                        const RecordedSession& header,
                                                        zv::World& world, std::string& why) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    why = file.string() + ": cannot write the recording: " + std::strerror(errno);
    return nullptr;
  }
  const std::string start = "[\n" + StepLine(0, RecordedSession::kKind, header.ToJson());
  std::error_code ec;
  if (!WriteAll(fd, start + Ending(0), 0) || fchmod(fd, 0644) != 0) {
    why = file.string() + ": cannot write the recording: " + std::strerror(errno);
  } else if (std::filesystem::rename(temp, file, ec); ec) {
    why = file.string() + ": cannot write the recording: " + ec.message();
  } else {
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(file, fd, world));
    recorder->endOffset_ = static_cast<long long>(start.size());
    // A crash report from now on says where the session that crashed is recorded.
    zv::CrashReporter::SetRecording(std::filesystem::absolute(file, ec));
    return recorder;
  }
  close(fd);
  std::filesystem::remove(temp, ec);
  return nullptr;
}

SessionRecorder::SessionRecorder(std::filesystem::path file, int fd, zv::World& world)
    : file_(std::move(file)), fd_(fd), world_(world) {}

SessionRecorder::~SessionRecorder() {
  Finish();
}

void SessionRecorder::Record(const ScriptStep& step, double now) {
  if (step.kind == "screenshot" || step.kind == RecordedSession::kKind) return;
  if (!step.source.is_object() || !step.source.contains(step.kind)) return;
  Write(now, step.kind, step.source[step.kind]);
}

void SessionRecorder::FrameStarts(double end) {
  WriteAtEnd("", end);
}

void SessionRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  zv::CrashReporter::SetRecording({});
  WriteAtEnd("", std::max(end_, world_.time().realTime));
  if (fd_ >= 0 && fsync(fd_) != 0) Fail(std::strerror(errno));
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void SessionRecorder::Axis(std::string_view name, float value) {
  Write(world_.time().realTime, "axes", zv::Json{{std::string(name), value}});
}

void SessionRecorder::Press(std::string_view button) {
  Write(world_.time().realTime, "press", std::string(button));
}

void SessionRecorder::Pointer(float x, float y) {
  const glm::vec2 at(x, y);
  if (pointerKnown_ && at == pointer_) return;
  pointerKnown_ = true;
  pointer_ = at;
  Write(world_.time().realTime, "pointer", zv::Json::array({x, y}));
}

void SessionRecorder::Click(const zv::GameObject& button) {
  Write(world_.time().realTime, "click", RefOf(button));
}

void SessionRecorder::Focus(bool hasFocus) {
  Write(world_.time().realTime, "focus", hasFocus);
}

void SessionRecorder::CloseAd() {
  Write(world_.time().realTime, "closeAd", true);
}

void SessionRecorder::Write(double at, std::string_view kind, const zv::Json& body) {
  WriteAtEnd(StepLine(at, kind, body), std::max(end_, at));
}

void SessionRecorder::WriteAtEnd(const std::string& lines, double end) {
  if (fd_ < 0) return;
  // The new steps and the new ending go in one write over the old ending when that write stays
  // in one page; otherwise into a copy of the file that replaces it once whole. Either way the
  // file never lacks its end, even when the session is killed during the write.
  const std::string text = lines + Ending(end);
  const bool written =
      OnePage(endOffset_, text.size()) ? WriteAll(fd_, text, endOffset_) : ReplaceEnding(text);
  if (!written) {
    Fail(std::strerror(errno));
    return;
  }
  endOffset_ += static_cast<long long>(lines.size());
  end_ = end;
}

bool SessionRecorder::ReplaceEnding(const std::string& text) {
  const std::filesystem::path folder = file_.parent_path().empty() ? "." : file_.parent_path();
  std::string temp = (folder / ("." + file_.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  if (CopyPrefix(fd_, fd, endOffset_) && WriteAll(fd, text, endOffset_) && fchmod(fd, 0644) == 0 &&
      std::rename(temp.c_str(), file_.c_str()) == 0) {
    close(fd_);
    fd_ = fd;
    return true;
  }
  const int error = errno;
  close(fd);
  unlink(temp.c_str());
  errno = error;
  return false;
}

void SessionRecorder::Fail(const std::string& what) {
  zv::log::Error(file_.string() + ": the recording stops here, it cannot be written (" + what +
                 ")");
  close(fd_);
  fd_ = -1;
}

}  // namespace app
