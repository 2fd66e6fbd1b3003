// Speaker sound on the host: one square-wave source that plays a frequency until told
// otherwise. ZDH_SPEAKER picks where it goes: "sdl" (the default; silent when there is no
// audio device), "wav:PATH" (a WAV file that follows the clock), "off".
#pragma once

#include <memory>
#include <string>

namespace audioplat {

class ToneSink {
 public:
  virtual ~ToneSink() = default;
  // Sounds hz from now on; 0 is silence.
  virtual void Play(double hz) = 0;
  // Whether what is played reaches anyone: a sound device or a file. A silent output is not.
  virtual bool Heard() { return true; }
};

// The host output named by ZDH_SPEAKER, opened at its first use (a sound played, or the
// question whether it is heard: false with "off", no sound device, or an output that could not
// be opened), so programs that stay silent pay nothing for it. It is silenced and closed when the
// program ends, and silenced on a fatal signal.
ToneSink& SpeakerOutput();

// Opens the output that a ZDH_SPEAKER value names; an empty value is "sdl". A value that cannot
// be used gives a silent output and a one-line explanation in *problem.
std::unique_ptr<ToneSink> OpenOutput(const std::string& choice, std::string* problem);

// Silences and closes the host output (flushing a WAV file); later sounds are dropped.
void CloseSpeakerOutput();

}  // namespace audioplat
