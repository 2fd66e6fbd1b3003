#include "clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "conio.h"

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

// A timer of this thread fires when it is due, not up to the host's default slack later.
void SharpTimers() {
  thread_local const bool set = [] {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    return true;
  }();
  (void)set;
}

// Pauses up to this long leave the devices' input to the end of the pause (or to their own
// threads): a key's pacing does not wake for the key's echo.
constexpr unsigned kUnwatchedPauseMs = 100;

constexpr size_t kMaxWorks = 4;
std::atomic<WaitWork*> works[kMaxWorks] = {};

// The descriptors the devices want watched in a wait of this kind.
nfds_t Watched(bool idle, pollfd* fds, WaitWork** who) {
  nfds_t n = 0;
  for (auto& slot : works) {
    WaitWork* w = slot.load(std::memory_order_acquire);
    if (!w) continue;
    const int fd = w->WatchFd(idle);
    if (fd < 0) continue;
    fds[n] = {fd, POLLIN, 0};
    who[n++] = w;
  }
  return n;
}

std::atomic<uint64_t> idleWaits{0};
std::atomic<int> idleWatchers{0};
std::mutex idleM;
std::condition_variable idleCv;

// Marked by WakeIdle until an idle wait has seen it; the descriptor is written only while
// the program waits in one.
std::atomic<bool> woken{false}, idling{false};

// Readable after WakeIdle until an idle wait has seen it.
int WakeFd() {
  static int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd;
}

}  // namespace

RealClock::RealClock() : start_ns_(MonotonicNs()) {}

uint64_t RealClock::Millis() { return (MonotonicNs() - start_ns_) / 1000000ull; }

void RealClock::Sleep(unsigned ms) {
  SharpTimers();
  for (auto& slot : works)
    if (WaitWork* w = slot.load(std::memory_order_acquire)) w->Look();
  if (ms <= kUnwatchedPauseMs) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
    return;
  }
  // A long pause takes the devices' input in as it comes, as their interrupts would.
  const uint64_t end = MonotonicNs() + static_cast<uint64_t>(ms) * 1000000ull;
  for (;;) {
    const uint64_t now = MonotonicNs();
    if (now >= end) return;
    const uint64_t left = end - now;
    timespec ts{static_cast<time_t>(left / 1000000000ull), static_cast<long>(left % 1000000000ull)};
    pollfd fds[kMaxWorks];
    WaitWork* who[kMaxWorks];
    const nfds_t n = Watched(false, fds, who);
    for (nfds_t i = 0; i < n; ++i) who[i]->Watching(true);
    const int ready = ppoll(fds, n, &ts, nullptr);
    for (nfds_t i = 0; i < n; ++i) who[i]->Watching(false);
    for (nfds_t i = 0; ready > 0 && i < n; ++i)
      if (fds[i].revents) who[i]->Work(false);
  }
}

void RealClock::Idle(unsigned ms) {
  SharpTimers();
  pollfd fds[2 + kMaxWorks] = {{WakeFd(), POLLIN, 0}, {KeyWaitFd(), POLLIN, 0}};
  if (fds[0].fd < 0) {
    Sleep(ms);
    return;
  }
  // A wake that came while the program was busy ends this wait at once, without the host.
  idling.store(true);
  if (woken.exchange(false)) {
    idling.store(false);
    return;
  }
  // The devices' input is watched here too, and taken in on this thread when it comes.
  WaitWork* who[kMaxWorks];
  const nfds_t n = Watched(true, fds + 2, who);
  for (nfds_t i = 0; i < n; ++i) who[i]->Watching(true);
  const int ready = poll(fds, 2 + n, static_cast<int>(ms));
  for (nfds_t i = 0; i < n; ++i) who[i]->Watching(false);
  idling.store(false);
  woken.store(false);
  if (ready > 0 && (fds[0].revents & POLLIN)) {
    uint64_t count;
    (void)!read(fds[0].fd, &count, sizeof count);
  }
  for (nfds_t i = 0; ready > 0 && i < n; ++i)
    if (fds[2 + i].revents) who[i]->Work(true);
}

void WakeIdle() {
  woken.store(true);
  if (!idling.load()) return;  // the next idle wait sees the mark
  int fd = WakeFd();
  uint64_t one = 1;
  if (fd >= 0) (void)!write(fd, &one, sizeof one);
}

void AddWaitWork(WaitWork* work) {
  for (auto& slot : works)
    if (slot.load() == work) return;
  for (auto& slot : works) {
    WaitWork* expected = nullptr;
    if (slot.compare_exchange_strong(expected, work)) return;
  }
}

void RemoveWaitWork(WaitWork* work) {
  for (auto& slot : works) {
    WaitWork* expected = work;
    slot.compare_exchange_strong(expected, nullptr);
  }
}

uint64_t IdleWaitsBegun() { return idleWaits.load(); }

bool AwaitIdleWait(uint64_t since, unsigned ms) {
  std::unique_lock<std::mutex> lock(idleM);
  ++idleWatchers;
  bool idle = idleCv.wait_for(lock, std::chrono::milliseconds(ms),
                              [&] { return idleWaits.load() != since; });
  --idleWatchers;
  return idle;
}

void IdleWaitBegins() {
  ++idleWaits;
  if (idleWatchers.load()) {
    std::lock_guard<std::mutex> lock(idleM);
    idleCv.notify_all();
  }
}

Clock& CurrentClock() {
  Clock* c = installed.load(std::memory_order_acquire);
  return c ? *c : DefaultClock();
}

void InstallClock(Clock* clock) { installed.store(clock, std::memory_order_release); }

}  // namespace dosplat

// What the program wrote shows on the screen by the time it waits.
void delay(unsigned ms) {
  std::fflush(stdout);
  dosplat::CurrentClock().Sleep(ms);
}

void IdleWait(unsigned ms) {
  std::fflush(stdout);
  dosplat::IdleWaitBegins();
  dosplat::CurrentClock().Idle(ms);
}

uint32_t BiosTicks() {
  // 1193182 / 65536 ticks per second.
  uint64_t ms = dosplat::CurrentClock().Millis();
  return static_cast<uint32_t>(ms * 1193182ull / 65536000ull);
}
