// Square-wave samples at a given rate, phase-continuous while the frequency holds, starting a
// fresh cycle when a sound begins after silence (as the timer does when its count is loaded).
#pragma once

#include <cstddef>
#include <cstdint>

namespace audioplat {

class SquareWave {
 public:
  static constexpr int16_t Amplitude = 8000;  // a quarter of full scale: loud, not harsh

  explicit SquareWave(int rate) : rate_(rate) {}

  void SetHz(double hz) {
    if (hz != 0 && hz_ == 0) phase_ = 0;
    hz_ = hz;
  }
  double Hz() const { return hz_; }

  void Fill(int16_t* out, std::size_t n) {
    double step = hz_ / rate_;
    for (std::size_t i = 0; i < n; ++i) {
      if (hz_ == 0) {
        out[i] = 0;
        continue;
      }
      out[i] = phase_ < 0.5 ? Amplitude : -Amplitude;
      phase_ += step;
      if (phase_ >= 1.0) phase_ -= 1.0;
    }
  }

 private:
  int rate_;
  double hz_ = 0;
  double phase_ = 0;
};

}  // namespace audioplat
