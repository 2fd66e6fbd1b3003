// The one clock behind every wait: delay(), the BIOS tick counter and millisecond time.
// Tests install a VirtualClock, which advances instantly when something waits.
#pragma once

#include <atomic>
#include <cstdint>

namespace dosplat {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t Millis() = 0;           // milliseconds since the clock started
  virtual void Sleep(unsigned ms) = 0;     // wait that long
  // Wait at most that long: less when a key is pressed or a device raises an interrupt.
  virtual void Idle(unsigned ms) { Sleep(ms); }
};

// Host monotonic time; pauses as exact as the host allows.
class RealClock : public Clock {
 public:
  RealClock();
  uint64_t Millis() override;
  void Sleep(unsigned ms) override;
  void Idle(unsigned ms) override;

 private:
  uint64_t start_ns_;
};

// Time that moves only when somebody waits (or Advance is called).
class VirtualClock : public Clock {
 public:
  uint64_t Millis() override { return now_.load(std::memory_order_acquire); }
  void Sleep(unsigned ms) override { Advance(ms); }
  void Advance(uint64_t ms) { now_.fetch_add(ms, std::memory_order_acq_rel); }

 private:
  std::atomic<uint64_t> now_{0};
};

Clock& CurrentClock();
// Installs a clock (nullptr returns to the real one). The caller keeps ownership.
void InstallClock(Clock* clock);

// Something came in (a device raised an interrupt): an idle wait ends. Any thread may call it.
void WakeIdle();

// A device whose host input the program's own waits take in, as the PC's processor serves a
// device's interrupt on the program's time while the program waits: no other thread needs to
// wake for it. At most four at a time.
class WaitWork {
 public:
  virtual ~WaitWork() = default;
  // The descriptor that becomes readable when there is work for a wait of this kind (idle: the
  // program waits for input; else it pauses), or -1 when there is none to watch now.
  virtual int WatchFd(bool idle) = 0;
  // A wait that watches WatchFd begins (true) or ends (false).
  virtual void Watching(bool on) = 0;
  // Takes in what the host has, without blocking. True when the program was given something.
  virtual bool Work(bool idle) = 0;
  // A pause begins that does not watch: takes in what the host has if it was not looked at
  // for a while.
  virtual void Look() = 0;
};
void AddWaitWork(WaitWork* work);
void RemoveWaitWork(WaitWork* work);

// Idle waits the program has begun so far. A device's thread that brought the program work
// waits with AwaitIdleWait for the program to be idle again (to have taken it), at most ms.
uint64_t IdleWaitsBegun();
bool AwaitIdleWait(uint64_t since, unsigned ms);

}  // namespace dosplat

// DOS run-time vocabulary.
void delay(unsigned ms);
// A pause while waiting for input, like a halt until the next interrupt: at most ms, and over
// as soon as a key is pressed or a device raises an interrupt.
void IdleWait(unsigned ms);
// The BIOS tick counter at 0040:006C: 18.2 ticks a second (1193182 / 65536 Hz).
uint32_t BiosTicks();
