/*
 * Models three counters without ticking them: a loaded count is stored with its clock time, and
 * reads work out the present value from the milliseconds elapsed since. A control word sets mode
 * and byte order and stops the counter; the count bytes that follow start it again. The registers
 * and the listener share one lock, and the speaker side learns of changes to counter 2 through the
 * listener.
 */
#include "pit.h"

#include "clock.h"

namespace pcplat {

uint16_t Pit::CurrentCount(const Counter& k) const {
  if (!k.counting) return static_cast<uint16_t>(k.reload);
  uint64_t elapsed = dosplat::CurrentClock().Millis() - k.loadedAtMs;
  // Whole milliseconds are the finest step: 10 ms make 11931 ticks.
  uint64_t ticks = elapsed * PitClockHz / 1000;
  uint32_t r = k.reload;
  switch (k.mode) {
    case 2: return static_cast<uint16_t>(r - ticks % r);
    // With reload 1000 and 600 ticks gone, 1200 % 1000 leaves 200, so the count reads 800.
    case 3: return static_cast<uint16_t>(r - (2 * ticks) % r);  // counts down by two
    default: return static_cast<uint16_t>(r - ticks);           // one-shot modes wrap
  }
}

uint8_t Pit::In(uint16_t port) {
  std::lock_guard<std::mutex> lock(mu_);
  if (port == PitControl) return 0xFF;  // the control register cannot be read
  Counter& k = counters_[port - PitCounter0];
  uint16_t v = k.latched ? k.latch : CurrentCount(k);
  uint8_t lo = static_cast<uint8_t>(v & 0xFF), hi = static_cast<uint8_t>(v >> 8);
  uint8_t result;
  if (k.access == 1) {
    result = lo;
    k.latched = false;
  } else if (k.access == 2) {
    result = hi;
    k.latched = false;
  } else {
    result = k.readHighNext ? hi : lo;
    if (k.readHighNext) k.latched = false;
    k.readHighNext = !k.readHighNext;
  }
  return result;
}

void Pit::Out(uint16_t port, uint8_t value) {
  bool counter2Changed = false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (port == PitControl) {
      int sel = value >> 6;
      if (sel == 3) return;  // read-back command: nothing to latch for writes
      Counter& k = counters_[sel];
      int access = (value >> 4) & 3;
      if (access == 0) {  // counter latch command
        // A second latch command before the first value is read out is ignored, so the held count
        // stays the earlier one.
        if (!k.latched) {
          k.latch = CurrentCount(k);
          k.latched = true;
          k.readHighNext = false;
        }
        return;
      }
      k.access = access;
      k.mode = (value >> 1) & 7;
      if (k.mode > 5) k.mode -= 4;  // 6 and 7 are 2 and 3
      k.bcd = value & 1;
      k.counting = false;  // a new mode stops the counter until its count is written
      k.highNext = false;
      k.latched = false;
      k.readHighNext = false;
      counter2Changed = sel == 2;
    } else {
      Counter& k = counters_[port - PitCounter0];
      uint32_t count;
      if (k.access == 1) {
        count = value;
      } else if (k.access == 2) {
        count = static_cast<uint32_t>(value) << 8;
      } else if (!k.highNext) {
        k.lowByte = value;
        k.highNext = true;
        if (k.mode == 0) k.counting = false;  // mode 0 stops at the first byte
        counter2Changed = port == PitCounter0 + 2;
        return;
      } else {
        count = k.lowByte | static_cast<uint32_t>(value) << 8;
        k.highNext = false;
      }
      if (k.bcd) {
        // Each hex digit is one decimal digit: 0x1234 becomes 1234. Zero stands for 10000, one
        // more than four digits can show.
        count = (count >> 12 & 0xF) * 1000 + (count >> 8 & 0xF) * 100 + (count >> 4 & 0xF) * 10 +
                (count & 0xF);
        if (count == 0) count = 10000;
      }
      // Zero is the largest count. This also keeps reload above zero, which the remainders taken
      // by it elsewhere rely on.
      if (count == 0) count = 65536;
      k.reload = count;
      k.counting = true;
      k.loadedAtMs = dosplat::CurrentClock().Millis();
      counter2Changed = port == PitCounter0 + 2;
    }
  }
  // The listener is copied under the lock and called after its release, because it may ask for
  // Counter2Period, which takes the same lock and would deadlock.
  if (counter2Changed) {
    std::function<void()> listener;
    {
      std::lock_guard<std::mutex> lock(mu_);
      listener = listener_;
    }
    if (listener) listener();
  }
}

uint32_t Pit::Counter2Period() {
  std::lock_guard<std::mutex> lock(mu_);
  const Counter& k = counters_[2];
  if (!k.counting || (k.mode != 2 && k.mode != 3)) return 0;
  return k.reload;
}

bool Pit::Counter2Output(bool gate) {
  std::lock_guard<std::mutex> lock(mu_);
  const Counter& k = counters_[2];
  if (!gate || !k.counting || (k.mode != 2 && k.mode != 3)) return true;
  uint64_t elapsed = dosplat::CurrentClock().Millis() - k.loadedAtMs;
  uint64_t inPeriod = elapsed * PitClockHz / 1000 % k.reload;
  // An odd reload gives the extra clock to the high part: with 5 the output is high for 3 clocks
  // and low for 2.
  if (k.mode == 3) return inPeriod < (k.reload + 1) / 2;  // high for the first half
  return inPeriod != k.reload - 1;                      // mode 2: low for one clock
}

void Pit::OnCounter2Change(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(mu_);
  listener_ = std::move(listener);
}

}  // namespace pcplat
