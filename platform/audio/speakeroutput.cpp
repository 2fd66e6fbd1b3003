// The host output behind the speaker: chosen from ZDH_SPEAKER at the first sound, closed at
// exit, silenced on a fatal signal.
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "sdloutput.h"
#include "tone.h"
#include "wavoutput.h"

namespace audioplat {
namespace {

class Silent : public ToneSink {
 public:
  void Play(double) override {}
  bool Heard() override { return false; }
};

constexpr int HookedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV};
struct sigaction previous[sizeof HookedSignals / sizeof HookedSignals[0]];

void OnSignal(int sig) {
  MuteSdlOutputs();  // a WAV file needs nothing: its header is always up to date
  for (std::size_t i = 0; i < std::size(HookedSignals); ++i) {
    if (HookedSignals[i] != sig) continue;
    sigaction(sig, &previous[i], nullptr);
    if (previous[i].sa_handler != SIG_DFL && previous[i].sa_handler != SIG_IGN &&
        !(previous[i].sa_flags & SA_SIGINFO)) {
      previous[i].sa_handler(sig);  // whoever was there before (the console) goes on
      return;
    }
    raise(sig);
    return;
  }
}

void InstallSignalHooks() {
  for (std::size_t i = 0; i < std::size(HookedSignals); ++i) {
    struct sigaction now{};
    sigaction(HookedSignals[i], nullptr, &now);
    if (now.sa_handler == SIG_IGN) continue;  // an ignored signal stays ignored
    previous[i] = now;
    struct sigaction ours{};
    ours.sa_handler = OnSignal;
    sigemptyset(&ours.sa_mask);
    sigaction(HookedSignals[i], &ours, nullptr);
  }
}

// Opens the real output at the first sound; after CloseSpeakerOutput it stays closed.
class HostOutput : public ToneSink {
 public:
  void Play(double hz) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (closed_) return;
    if (!out_) {
      if (hz == 0) return;
      Open();
    }
    out_->Play(hz);
  }

  bool Heard() override {
    std::lock_guard<std::mutex> lock(mu_);
    if (closed_) return false;
    if (!out_) Open();
    return out_->Heard();
  }

  void Close() {
    std::lock_guard<std::mutex> lock(mu_);
    closed_ = true;
    if (out_) out_->Play(0);
    out_.reset();
  }

 private:
  void Open() {
    const char* env = std::getenv("ZDH_SPEAKER");
    std::string problem;
    out_ = OpenOutput(env ? env : "", &problem);
    if (!problem.empty() && env && *env)  // no sound device for the default is not news
      std::fprintf(stderr, "ZDH_SPEAKER: %s; the speaker is silent.\n", problem.c_str());
    std::atexit(CloseSpeakerOutput);
    InstallSignalHooks();
  }

  std::mutex mu_;
  std::unique_ptr<ToneSink> out_;
  bool closed_ = false;
};

HostOutput& Host() {
  static HostOutput* host = new HostOutput;  // outlives every exit hook
  return *host;
}

}  // namespace

std::unique_ptr<ToneSink> OpenOutput(const std::string& choice, std::string* problem) {
  problem->clear();
  if (choice == "off") return std::make_unique<Silent>();
  if (choice.rfind("wav:", 0) == 0) {
    std::string path = choice.substr(4);
    if (path.empty()) {
      *problem = "wav: needs a file name (wav:PATH)";
      return std::make_unique<Silent>();
    }
    auto wav = std::make_unique<WavOutput>(path);
    if (!wav->Ok()) {
      *problem = "cannot write " + path + ": " + std::strerror(errno);
      return std::make_unique<Silent>();
    }
    return wav;
  }
  if (choice.empty() || choice == "sdl") {
    auto sdl = OpenSdlOutput(problem);
    if (sdl) return sdl;
    return std::make_unique<Silent>();
  }
  *problem = "unknown output \"" + choice + "\" (use sdl, wav:PATH or off)";
  return std::make_unique<Silent>();
}

ToneSink& SpeakerOutput() { return Host(); }

void CloseSpeakerOutput() { Host().Close(); }

}  // namespace audioplat
