/*
 * Plays a square wave through SDL2, which is loaded at run time. OpenSdlOutput resolves the entry
 * points, gives an SdlOutput its own copy of them and opens the device. From then on SDL's audio
 * thread pulls samples through Callback, while Play merely stores the frequency that the next
 * buffer will use. That frequency and the mute flag are atomics because they are written outside
 * the audio thread.
 */
#include "sdloutput.h"

#include <dlfcn.h>

#include <SDL2/SDL.h>

#include <atomic>

#include "squarewave.h"

namespace audioplat {
namespace {

// Shared by every output and never cleared here, so muting lasts until the process ends.
std::atomic<bool> muted{false};

// ALSA reports a missing sound card on stderr, over the player's screen; no device is no news.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

// The library handle is deliberately kept open: closing it could unload libasound and lose the
// handler with it.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // the one SDL2 will use
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&QuietAlsaHandler);
}

// The few SDL2 entry points the speaker needs, resolved from the shared library.
struct SdlApi {
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;

  bool Load(std::string* problem) {
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      *problem = "SDL2 is not installed";
      return false;
    }
    // Stops at the first symbol that is missing, so a partly filled table is never reported as
    // loaded.
    bool ok = Sym(lib, "SDL_InitSubSystem", InitSubSystem) &&
              Sym(lib, "SDL_QuitSubSystem", QuitSubSystem) &&
              Sym(lib, "SDL_OpenAudioDevice", OpenAudioDevice) &&
              Sym(lib, "SDL_PauseAudioDevice", PauseAudioDevice) &&
              Sym(lib, "SDL_CloseAudioDevice", CloseAudioDevice) &&
              Sym(lib, "SDL_GetError", GetError) &&
              Sym(lib, "SDL_GetCurrentAudioDriver", GetCurrentAudioDriver);
    if (!ok) *problem = "SDL2 lacks its audio functions";
    return ok;  // the library stays loaded: others in the program may share it
  }

  template <typename Fn>
  static bool Sym(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
  }
};

class SdlOutput : public ToneSink {
 public:
  explicit SdlOutput(const SdlApi& api) : api_(api) {}

  bool Open(std::string* problem) {
    QuietAlsa();
    if (api_.InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *problem = std::string("no audio: ") + api_.GetError();
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: short enough for the shortest notes and gaps
    want.callback = &SdlOutput::Callback;
    want.userdata = this;
    // Only the rate may differ from what was asked; SDL converts format and channels itself, so
    // Callback can count on 16-bit mono.
    device_ = api_.OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      *problem = std::string("no audio device: ") + api_.GetError();
      api_.QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // SDL opens a device paused, so the wave exists, at the rate really obtained, before the first
    // callback needs it.
    wave_ = std::make_unique<SquareWave>(have.freq);
    api_.PauseAudioDevice(device_, 0);
    return true;
  }

  // Closing the device ends the callbacks, which must happen before wave_ is destroyed.
  ~SdlOutput() override {
    if (device_ == 0) return;
    hz_.store(0);
    api_.PauseAudioDevice(device_, 1);
    api_.CloseAudioDevice(device_);
    api_.QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(double hz) override { hz_.store(hz); }

  // SDL's "dummy" driver (SDL_AUDIODRIVER=dummy) takes the samples and plays them nowhere.
  bool Heard() override {
    const char* driver = api_.GetCurrentAudioDriver();
    return !(driver && std::string(driver) == "dummy");
  }

 private:
  static void Callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<SdlOutput*>(self);
    // Read once per buffer, so a new tone or a mute starts with the next buffer.
    out->wave_->SetHz(muted.load() ? 0.0 : out->hz_.load());
    // len counts bytes: 1024 bytes are 512 samples.
    out->wave_->Fill(reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(len) / 2);
  }

  SdlApi api_;
  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<SquareWave> wave_;
  std::atomic<double> hz_{0};
};

}  // namespace

std::unique_ptr<ToneSink> OpenSdlOutput(std::string* problem) {
  SdlApi api;
  if (!api.Load(problem)) return nullptr;
  auto out = std::make_unique<SdlOutput>(api);
  // A failed Open leaves device_ at 0, so the destructor does not quit the subsystem a second
  // time.
  if (!out->Open(problem)) return nullptr;
  return out;
}

void MuteSdlOutputs() { muted.store(true); }

}  // namespace audioplat
