// The 8253/8254 programmable interval timer at ports 0x40-0x43: three counters, each
// programmed by a control word at 0x43 and its count through its own port. Counter 2 drives
// the speaker (see speaker.h); counters 0 and 1 keep their programming and counting but are
// wired to nothing here (the BIOS tick comes from the clock).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "iobus.h"

namespace pcplat {

constexpr uint32_t PitClockHz = 1193181;
constexpr uint16_t PitCounter0 = 0x40;
constexpr uint16_t PitControl = 0x43;

class Pit : public PortDevice {
 public:
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  // What counter 2 puts out while its gate is high: the divisor (1 to 65536) of a periodic
  // output, or 0 when it is not counting a periodic mode (modes 2 and 3).
  uint32_t Counter2Period();
  // Counter 2's output line now (bit 5 of port 0x61) with its gate at the given level: high
  // unless a periodic mode is counting through its low part.
  bool Counter2Output(bool gate);

  // Called (outside the timer's lock) after every change of counter 2's programming.
  void OnCounter2Change(std::function<void()> listener);

 private:
  struct Counter {
    int mode = 0;            // 0 to 5
    int access = 3;          // 1 low byte, 2 high byte, 3 low then high
    bool bcd = false;
    bool counting = false;   // a whole count has been loaded since the control word
    bool highNext = false;   // the next count byte written is the high one
    uint8_t lowByte = 0;
    uint32_t reload = 0;     // 1 to 65536
    uint64_t loadedAtMs = 0;
    bool latched = false;
    uint16_t latch = 0;
    bool readHighNext = false;
  };
  uint16_t CurrentCount(const Counter& k) const;

  std::mutex mu_;
  Counter counters_[3];
  std::function<void()> listener_;
};

}  // namespace pcplat
