// Vectors, the interrupt flag and the delivery of hardware interrupts.
//
// The interrupt flag is a lock: clearing it on the main program's thread takes the lock, and
// whichever thread delivers takes it around each handler, so a handler never runs while the
// flag is clear, and clearing the flag waits for a handler that is running to finish, as on
// the one processor of the PC. Inside a handler disable/enable change nothing.
//
// Whichever thread takes a line's characters in (the program's own wait, or the line's host
// thread) delivers the requests they raise, on itself, between two reads of the line; the
// delivery thread serves every other request (an unmask, an end-of-interrupt or an enable
// written by the program) and those such a thread found the flag clear for.
#include "interrupts.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "clock.h"
#include "pic8259.h"

namespace pcplat {
namespace {

std::array<std::atomic<InterruptHandler>, 256> vectors{};

struct Cpu {
  std::mutex flag;  // held while the interrupt flag is clear or a handler runs
  std::mutex wakeM;
  std::condition_variable wakeCv;
  bool wake = false;
  std::atomic<uint64_t> delivered{0};
};

Cpu& TheCpu() {
  static Cpu* cpu = new Cpu;  // never destroyed: the delivery thread outlives main
  return *cpu;
}

void Deliver();

thread_local bool flagHeld = false;     // this thread cleared the flag
thread_local bool inInterrupt = false;  // a handler runs on this thread
thread_local bool deliversOwn = false;  // a line's thread: it delivers what it raised
thread_local bool owed = false;         // such a thread raised a request since it delivered

void WakeDeliveryThread() {
  static std::once_flag started;
  std::call_once(started, [] { std::thread(Deliver).detach(); });
  Cpu& cpu = TheCpu();
  {
    std::lock_guard<std::mutex> lock(cpu.wakeM);
    cpu.wake = true;
  }
  cpu.wakeCv.notify_one();
}

void Deliver() {
  Cpu& cpu = TheCpu();
  inInterrupt = true;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(cpu.wakeM);
      cpu.wakeCv.wait(lock, [&] { return cpu.wake; });
      cpu.wake = false;
    }
    bool ran = false;
    for (;;) {
      std::lock_guard<std::mutex> running(cpu.flag);
      int vector = Pic().Acknowledge();
      if (vector < 0) break;
      InterruptHandler h = vectors[vector].load(std::memory_order_acquire);
      if (h) h();
      else Pic().EndOfInterrupt();  // what the BIOS's default handler does
      cpu.delivered.fetch_add(1, std::memory_order_relaxed);
      ran = true;
    }
    // As on the PC, an interrupt ends the main program's halt.
    if (ran) dosplat::WakeIdle();
  }
}

// Far addresses: every handler that was ever asked for one gets a number.
std::mutex farM;
std::vector<InterruptHandler>& FarTable() {
  static auto* table = new std::vector<InterruptHandler>;
  return *table;
}
constexpr unsigned kFarSegmentBase = 0x1000;

unsigned FarIdOf(InterruptHandler h) {
  if (!h) return 0;
  std::lock_guard<std::mutex> lock(farM);
  auto& t = FarTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == h) return static_cast<unsigned>(i + 1);
  t.push_back(h);
  return static_cast<unsigned>(t.size());
}

}  // namespace

void InterruptPending() {
  // A loop that delivers looks at the controller again after each handler, and a line's
  // thread delivers what it raised itself: neither needs the delivery thread woken.
  if (inInterrupt) return;
  if (deliversOwn) {
    owed = true;
    return;
  }
  WakeDeliveryThread();
}

void DeliversOwnInterrupts() { deliversOwn = true; }

OwnDelivery::OwnDelivery() : before_(deliversOwn) { deliversOwn = true; }

OwnDelivery::~OwnDelivery() {
  deliversOwn = before_;
  if (!before_ && owed) {
    owed = false;
    WakeDeliveryThread();
  }
}

bool MayDeliverHere() { return !inInterrupt && !flagHeld; }

bool DeliverOwed() {
  if (!owed) return false;
  owed = false;
  Cpu& cpu = TheCpu();
  bool ran = false;
  for (;;) {
    // The flag is clear, or another handler runs: the delivery thread waits its turn.
    if (!cpu.flag.try_lock()) {
      WakeDeliveryThread();
      break;
    }
    int vector = Pic().Acknowledge();
    if (vector >= 0) {
      inInterrupt = true;
      InterruptHandler h = vectors[vector].load(std::memory_order_acquire);
      if (h) h();
      else Pic().EndOfInterrupt();
      inInterrupt = false;
      cpu.delivered.fetch_add(1, std::memory_order_relaxed);
      ran = true;
    }
    cpu.flag.unlock();
    if (vector < 0) break;
  }
  return ran;
}

uint64_t InterruptsDelivered() { return TheCpu().delivered.load(std::memory_order_relaxed); }

}  // namespace pcplat

InterruptHandler getvect(int vector) {
  return pcplat::vectors[vector & 0xFF].load(std::memory_order_acquire);
}

void setvect(int vector, InterruptHandler handler) {
  pcplat::vectors[vector & 0xFF].store(handler, std::memory_order_release);
}

void disable() {
  if (pcplat::inInterrupt || pcplat::flagHeld) return;
  pcplat::TheCpu().flag.lock();
  pcplat::flagHeld = true;
}

void enable() {
  if (pcplat::inInterrupt || !pcplat::flagHeld) return;
  pcplat::flagHeld = false;
  pcplat::TheCpu().flag.unlock();
}

unsigned FP_SEG(InterruptHandler handler) {
  unsigned id = pcplat::FarIdOf(handler);
  return id ? pcplat::kFarSegmentBase + (id >> 16) : 0;
}

unsigned FP_OFF(InterruptHandler handler) { return pcplat::FarIdOf(handler) & 0xFFFF; }

InterruptHandler MK_FP(unsigned segment, unsigned offset) {
  if (segment == 0 && offset == 0) return nullptr;
  if (segment < pcplat::kFarSegmentBase) return nullptr;
  size_t id = ((segment - pcplat::kFarSegmentBase) << 16) | (offset & 0xFFFF);
  std::lock_guard<std::mutex> lock(pcplat::farM);
  auto& t = pcplat::FarTable();
  return id >= 1 && id <= t.size() ? t[id - 1] : nullptr;
}
