#include "clock.h"

#include <time.h>

namespace dosplat {
namespace {

uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

RealClock& DefaultClock() {
  static RealClock clock;
  return clock;
}

std::atomic<Clock*> installed{nullptr};

}  // namespace

RealClock::RealClock() : start_ns_(MonotonicNs()) {}

uint64_t RealClock::Millis() { return (MonotonicNs() - start_ns_) / 1000000ull; }

void RealClock::Sleep(unsigned ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

Clock& CurrentClock() {
  Clock* c = installed.load(std::memory_order_acquire);
  return c ? *c : DefaultClock();
}

void InstallClock(Clock* clock) { installed.store(clock, std::memory_order_release); }

}  // namespace dosplat

void delay(unsigned ms) { dosplat::CurrentClock().Sleep(ms); }

uint32_t BiosTicks() {
  // 1193182 / 65536 ticks per second.
  uint64_t ms = dosplat::CurrentClock().Millis();
  return static_cast<uint32_t>(ms * 1193182ull / 65536000ull);
}
