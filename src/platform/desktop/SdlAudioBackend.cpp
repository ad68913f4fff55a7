#include "platform/desktop/SdlAudioBackend.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace zv {
namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

// SDL's sound subsystem was started by an Open that found no device, and is still running.
bool gUnusedSubsystem = false;

// Holds the device lock for one call from the main thread.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// Sends the process's standard error to /dev/null while it lives. The sound library prints its
// probing of absent devices there; the game reports the outcome in one log line of its own.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& why) {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // The callback is handed the backend; the device opens paused, so it runs only once the
  // backend knows the device's format.
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioBackend::Fill;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // Any rate the device likes (the mixer follows it); SDL converts the format and channels.
  backend->device_ =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (backend->device_ == 0) {
    why = SDL_GetError();
    backend->quitOnDestroy_ = false;  // QuitUnused does it, later
    gUnusedSubsystem = true;
    return nullptr;
  }
  backend->mixer_ = AudioMixer(have.freq, have.channels);
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

SdlAudioBackend::SdlAudioBackend() : mixer_(kRate, 2) {}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (quitOnDestroy_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::QuitUnused() {
  if (!gUnusedSubsystem) return;
  gUnusedSubsystem = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, uint8_t* stream, int len) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  const int frames = len / static_cast<int>(sizeof(int16_t) * backend->mixer_.channels());
  backend->mixer_.Mix(reinterpret_cast<int16_t*>(stream), frames);
}

void SdlAudioBackend::Start(uint64_t id, const Voice& voice) {
  DeviceLock lock(device_);
  mixer_.Start(id, voice);
}

void SdlAudioBackend::Update(uint64_t id, const Voice& voice) {
  DeviceLock lock(device_);
  mixer_.Update(id, voice);
}

void SdlAudioBackend::Stop(uint64_t id) {
  DeviceLock lock(device_);
  mixer_.Stop(id);
}

void SdlAudioBackend::SetMaster(float volume, bool paused) {
  DeviceLock lock(device_);
  mixer_.SetMaster(volume, paused);
}

void SdlAudioBackend::SetListener(const glm::vec3& position, const glm::quat& rotation) {}

}  // namespace zv
