// Everything played, written to a WAV file (16-bit mono PCM) as time passes on the current
// clock: the file's timeline is the clock's, so under a virtual clock it is exact. The header
// is kept up to date after every write, so the file is whole even if the program is killed.
#pragma once

#include <cstdint>
#include <string>

#include "squarewave.h"
#include "tone.h"

namespace audioplat {

class WavOutput : public ToneSink {
 public:
  static constexpr int Rate = 44100;

  // Opens (creates or truncates) the file; Ok() tells whether that worked.
  explicit WavOutput(const std::string& path);
  ~WavOutput() override;
  bool Ok() const { return fd_ >= 0; }

  void Play(double hz) override;
  // Writes the samples up to now.
  void Flush();

 private:
  void WriteHeader();

  int fd_ = -1;
  uint64_t startMs_ = 0;
  uint64_t written_ = 0;  // samples in the file
  SquareWave wave_{Rate};
};

}  // namespace audioplat
