/*
 * Writes a report when a fatal signal hits and delivers it on a later start. Install prepares the
 * folder name, the alternate stack and the signal handlers, so the handler itself needs no
 * allocation; it reads the static buffers, writes the head and the backtrace, and raises the
 * signal again. SendPending, in a healthy process, makes the names readable, logs and sends each
 * report and renames it. SetRecording may change the recording's path while the handler is armed,
 * hence its careful order of writes.
 */
#include "platform/services/CrashReporter.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <fcntl.h>
#include <libunwind.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/AnalyticsService.h"

namespace zv {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Bounds the walk, so a damaged or very deep stack cannot keep the handler running.
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = size_t{64} * 1024;

// Set up before any crash; read by the handler only.
char gFolder[2048];
bool gInstalled = false;
// The recording's path; its line must fit one Line.
char gRecording[960];
char gAltStack[kAltStackSize];

// A fixed buffer the handler formats into; never allocates.
struct Line {
  // Add, Dec and Hex stop one byte short of the end, which leaves room for the terminator that the
  // path needs. Longer text is cut off.
  char text[1024];
  size_t size = 0;

  void Add(const char* s) {
    while (*s && size + 1 < sizeof text) text[size++] = *s++;
  }
  // Digits come out lowest first and are copied back in reverse: 305 is collected as 5, 0, 3. The
  // do-while makes 0 print as one digit.
  void Dec(unsigned long long v) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && n < 24);
    while (n > 0 && size + 1 < sizeof text) text[size++] = digits[--n];
  }
  void Hex(unsigned long long v) {
    Add("0x");
    char digits[20];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[v & 0xf];
      v >>= 4;
    } while (v && n < 20);
    while (n > 0 && size + 1 < sizeof text) text[size++] = digits[--n];
  }
  // write may take just part of the text, so it continues from where it stopped and gives up on an
  // error. Emptying the buffer afterwards lets the caller reuse the line.
  void WriteTo(int fd) {
    size_t done = 0;
    while (done < size) {
      const ssize_t w = write(fd, text + done, size - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    size = 0;
  }
};

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
  }
  return "signal";
}

void WriteBacktrace(int fd, void* context) {
  unw_cursor_t cursor;
  // Starts from the context the signal interrupted, so frame 0 is the faulting code and not this
  // handler. If that fails, the walk starts from here instead and shows the handler's own frames
  // first.
  bool ready = context && unw_init_local2(&cursor, static_cast<unw_context_t*>(context),
                                          UNW_INIT_SIGNAL_FRAME) == 0;
  unw_context_t own;
  if (!ready) ready = unw_getcontext(&own) == 0 && unw_init_local(&cursor, &own) == 0;
  if (!ready) return;
  Line line;
  for (int i = 0; i < kMaxFrames; ++i) {
    unw_word_t ip = 0;
    unw_get_reg(&cursor, UNW_REG_IP, &ip);
    line.Add("#");
    line.Dec(static_cast<unsigned>(i));
    line.Add(" ");
    line.Hex(ip);
    char name[512];
    unw_word_t offset = 0;
    if (unw_get_proc_name(&cursor, name, sizeof name, &offset) == 0) {
      line.Add(" ");
      line.Add(name);
      line.Add("+");
      line.Hex(offset);
    } else {
      line.Add(" ??");
    }
    line.Add("\n");
    // Written frame by frame, so the frames found so far survive if the walk itself crashes.
    line.WriteTo(fd);
    if (unw_step(&cursor) <= 0) break;
  }
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  Line path;
  path.Add(gFolder);
  path.Add("/crash-");
  path.Dec(static_cast<unsigned long long>(time(nullptr)));
  path.Add("-");
  path.Dec(static_cast<unsigned long long>(getpid()));
  path.Add(".txt");
  path.text[path.size] = '\0';
  // O_EXCL never overwrites an existing report, and mode 0600 keeps it to the user. If the file
  // cannot be opened, the signal still takes its default action below.
  const int fd = open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    Line head;
    head.Add("Zelvora crash report\nsignal ");
    head.Dec(static_cast<unsigned>(sig));
    head.Add(" (");
    head.Add(SignalName(sig));
    head.Add(")\naddress ");
    head.Hex(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr));
    head.Add("\n");
    head.WriteTo(fd);
    // The first byte tells whether a recording is set. The line takes at most 10 + 959 + 1 = 970
    // characters, which fits.
    if (gRecording[0] != '\0') {
      head.Add("recording ");
      head.Add(gRecording);
      head.Add("\n");
      head.WriteTo(fd);
    }
    WriteBacktrace(fd, context);
    fsync(fd);
    close(fd);
  }
  // The default action now ends the process as the signal would have (a core dump included).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  // The signal is blocked while its handler runs, so the raised one stays pending and ends the
  // process when this returns.
  raise(sig);
}

// Falls back to the name as given when it is not a mangled one, such as a C function. The
// demangler's result is allocated with malloc, hence the free.
std::string Demangled(const std::string& name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !readable) return name;
  std::string out = readable;
  std::free(readable);
  return out;
}

}  // namespace

bool CrashReporter::Install(const std::filesystem::path& dataFolder) {
  const std::filesystem::path folder = dataFolder / kFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string text = folder.string();
  if (ec || text.size() + 64 >= sizeof gFolder) {
    log::Error(text + ": crash reports cannot be kept" + (ec ? ": " + ec.message() : ""));
    return false;
  }
  std::memcpy(gFolder, text.c_str(), text.size() + 1);
  // Its own stack, so a stack overflow can still be reported.
  stack_t alt{};
  alt.ss_sp = gAltStack;
  alt.ss_size = sizeof gAltStack;
  sigaltstack(&alt, nullptr);
  struct sigaction action {};
  action.sa_sigaction = &OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  bool ok = true;
  // sigaction stands before `&& ok` so that the remaining signals are still tried after one fails.
  for (int sig : kSignals) ok = sigaction(sig, &action, nullptr) == 0 && ok;
  gInstalled = ok;
  return ok;
}

void CrashReporter::Uninstall() {
  if (!gInstalled) return;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : kSignals) sigaction(sig, &dfl, nullptr);
  gInstalled = false;
}

bool CrashReporter::SetRecording(const std::filesystem::path& file) {
  const std::string text = file.string();
  // The handler reads the buffer at any moment: it is emptied first and its first byte goes last.
  gRecording[0] = '\0';
  // A line break would split the report's recording line. Clearing with an empty path counts as
  // success; a path that is refused leaves no recording set.
  if (text.empty() || text.size() >= sizeof gRecording || text.find('\n') != std::string::npos) {
    return text.empty();
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // Copies everything after the first character, terminator included. Until the first byte is
  // stored the buffer still reads as empty, and the fences keep the compiler from reordering these
  // writes as a handler on this thread sees them.
  std::memcpy(gRecording + 1, text.c_str() + 1, text.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gRecording[0] = text[0];
  return true;
}

std::string CrashReporter::Symbolize(const std::string& report) {
  std::istringstream in(report);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    // "#3 0x5612 _ZN4game3FooEv+0x1a": the name sits between the second space and the last "+".
    const size_t nameAt = line.starts_with("#") ? line.find(' ', line.find(' ') + 1) : line.npos;
    const size_t plus = line.rfind('+');
    if (nameAt != line.npos && plus != line.npos && plus > nameAt + 1) {
      line = line.substr(0, nameAt + 1) + Demangled(line.substr(nameAt + 1, plus - nameAt - 1)) +
             line.substr(plus);
    }
    out += line + "\n";
  }
  return out;
}

int CrashReporter::SendPending(const std::filesystem::path& dataFolder,
                               AnalyticsService& analytics) {
  const std::filesystem::path folder = dataFolder / kFolder;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  std::vector<std::filesystem::path> reports;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // A report already sent ends in ".sent" and so fails this test.
    if (entry.is_regular_file(ec) && name.starts_with("crash-") && name.ends_with(".txt")) {
      reports.push_back(entry.path());
    }
  }
  // Directory order is unspecified; the time in the name puts the oldest first while the seconds
  // have equally many digits.
  std::sort(reports.begin(), reports.end());
  int sent = 0;
  for (const auto& file : reports) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream raw;
    raw << in.rdbuf();
    const std::string report = Symbolize(raw.str());
    std::istringstream lines(report);
    std::string first;
    std::string signal;
    // The title line is read just to get past it; the signal line follows.
    std::getline(lines, first);
    std::getline(lines, signal);
    // Where the crashed session was recorded, so whoever reads the log can replay it.
    std::string recorded;
    // Stops at the first frame, since the head's lines all come before the backtrace.
    for (std::string line; std::getline(lines, line) && !line.starts_with("#");) {
      if (line.starts_with("recording "))
        recorded = "; the session is recorded in " + line.substr(10);
    }
    log::Error("crash report from an earlier run: " + file.filename().string() + ": " + signal +
               recorded);
    analytics.LogEvent("crash", {{"signal", signal}, {"report", report}});
    // Marked sent only once the event is stored for good, so a power cut cannot lose both.
    analytics.Flush();
    std::filesystem::rename(file, file.string() + kSentSuffix, ec);
    if (ec) {
      log::Error(file.string() + ": cannot mark the report sent: " + ec.message());
      // A report that cannot be renamed is deleted, as it would otherwise be sent again on the
      // next start.
      std::filesystem::remove(file, ec);
    }
    ++sent;
  }
  return sent;
}

}  // namespace zv
