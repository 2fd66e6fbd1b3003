// The bytes a terminal sends while it shows the map: keys, as DOS keys (an extended key as 0 and
// its scan code), SGR mouse reports (CSI < button ; column ; row M on a press, m on a
// release), in cells or, in the pixel mode, in pixels; both count from 1; and the DEC
// locator's button reports (CSI event ; buttons ; row ; column ; page & w), in pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace bgiplat {

struct MouseReport {
  int button = 0;   // 0 left, 1 middle, 2 right; wheel and other buttons are not reported
  bool press = false;
  bool motion = false;
  int column = 0, row = 0;
  bool pixels = false;  // a locator report: pixels whatever the SGR mode
};

class TerminalInput {
 public:
  // Bytes as they came, at a time of the clock in milliseconds.
  void Feed(const char* data, std::size_t size, uint64_t nowMs);
  // A lone ESC is the Esc key once this long has passed without the rest of a sequence.
  static constexpr uint64_t kEscGapMs = 40;
  // At a later time: an ESC still alone becomes the key; true when something came of it.
  bool Expire(uint64_t nowMs);
  // Whether an unfinished sequence waits for more bytes (or for Expire).
  bool Waiting() const { return !pending_.empty(); }

  std::deque<int> keys;
  std::deque<MouseReport> mouse;

 private:
  void Take(char c);
  void Sequence(const std::string& seq);

  std::string pending_;  // an escape sequence being read
  uint64_t pendingSince_ = 0;
};

}  // namespace bgiplat
