#include "comport.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "clock.h"
#include "interrupts.h"

namespace pcplat {

ComPort::ComPort(int number, uint16_t base, int irq)
    : number_(number), base_(base), uart_(base, irq, number) {}

uint8_t ComPort::In(uint16_t port) {
  EnsureAttached();
  return uart_.In(port);
}

void ComPort::Out(uint16_t port, uint8_t value) {
  EnsureAttached();
  uart_.Out(port, value);
}

void ComPort::SetKind(UartKind kind) {
  std::lock_guard<std::mutex> lock(m_);
  kindChosen_ = true;
  kind_ = kind;
  uart_.SetKind(kind);
}

void ComPort::EnsureAttached() {
  if (attached_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(m_);
  if (attached_.load(std::memory_order_relaxed)) return;
  std::string name = "/dev/ttyS" + std::to_string(number_ - 1);
  if (const char* env = std::getenv(("ZDH_COM" + std::to_string(number_)).c_str()); env && *env)
    name = env;
  error_.clear();
  std::unique_ptr<lineplat::HostLine> line = lineplat::OpenHostLine(name, &error_);
  AttachLocked(std::move(line));
}

void ComPort::Attach(std::unique_ptr<lineplat::HostLine> line) {
  std::lock_guard<std::mutex> lock(m_);
  DetachLocked();
  error_.clear();
  AttachLocked(std::move(line));
}

void ComPort::Detach() {
  std::lock_guard<std::mutex> lock(m_);
  DetachLocked();
}

std::string ComPort::OpenError() {
  std::lock_guard<std::mutex> lock(m_);
  return error_;
}

void ComPort::AttachLocked(std::unique_ptr<lineplat::HostLine> line) {
  if (!kindChosen_) {
    kind_ = UartKind::U16550A;
    ParseUartKind(std::getenv("ZDH_UART"), kind_);
  }
  uart_.SetKind(kind_);
  line_ = std::move(line);
  uart_.Connect(line_.get());
  watcher_ = kLineThread;
  watching_ = false;
  carry_.clear();
  lineOpen_ = true;
  emptied_ = false;
  handed_ = 0;
  if (line_ && pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0) {
    stop_ = false;
    lineFd_ = line_->Fd();
    receiver_ = std::thread(&ComPort::Receive, this);
    dosplat::AddWaitWork(this);
  }
  attached_.store(true, std::memory_order_release);
}

void ComPort::DetachLocked() {
  dosplat::RemoveWaitWork(this);
  lineFd_ = -1;
  if (receiver_.joinable()) {
    stop_ = true;
    char c = 1;
    (void)!write(wake_[1], &c, 1);
    uart_.Wake();
    receiver_.join();
  }
  for (int& fd : wake_)
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  std::lock_guard<std::mutex> serving(serve_);
  uart_.Connect(nullptr);
  line_.reset();  // puts a tty back as it was found
  attached_.store(false, std::memory_order_release);
}

namespace {

constexpr size_t kChunk = 4096;  // the size of chunk_
// Past this many characters the handler took since the program was last idle, the line waits
// until the program has been idle again (has taken them), or as long as a fast line (1 Mbit/s)
// takes to bring them: a program busy elsewhere (pausing between keys) meets a line, not a
// flood that overruns its ring.
constexpr size_t kHoldBack = 512;
// An idle wait takes in at most this much at once: well inside the driver's ring.
constexpr size_t kIdleTake = 16384;
// A program that has not looked at the line for this long hands it to the line's thread.
constexpr int64_t kTakeOverMs = 500;
// A pause that does not watch the line looks at it first when it was not looked at for this
// long.
constexpr int64_t kLookEveryMs = 100;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

size_t ComPort::FeedLocked(const uint8_t* bytes, size_t n, bool mayWait, bool& ran) {
  size_t fed = 0;
  bool handled = false;
  size_t room = 1;
  while (fed < n && !stop_) {
    {
      Uart::Hold hold(uart_);  // the handler's register reads take no lock each
      fed += uart_.WireReceive(bytes + fed, n - fed);
      if (DeliverOwed()) handled = ran = true;
      room = uart_.Room();
    }
    if (room > 0) continue;
    if (fed == n) break;
    handled = false;  // nobody empties it now: wait until it has room, or carry the rest
    if (!mayWait || watcher_.load() != kLineThread) break;
    if (ran) dosplat::WakeIdle();
    ran = false;
    room = uart_.WaitForRoom();
  }
  // A few characters below the FIFO's trigger level tell nothing about the handler.
  if (handled && room > 0) emptied_ = true;
  else if (room == 0) emptied_ = false;
  if (handled) {
    if (handed_.load(std::memory_order_relaxed) == 0) idleBefore_ = dosplat::IdleWaitsBegun();
    handed_.fetch_add(fed, std::memory_order_relaxed);
  }
  return fed;
}

bool ComPort::FeedCarryLocked(bool mayWait, bool& ran) {
  if (carry_.empty()) return true;
  size_t fed = FeedLocked(carry_.data(), carry_.size(), mayWait, ran);
  carry_.erase(carry_.begin(), carry_.begin() + static_cast<long>(fed));
  return carry_.empty();
}

long ComPort::TakeLocked(size_t want, bool mayWait, bool& ran) {
  long got = line_->Read(chunk_, want);
  if (got > 0) {
    fromHost_.fetch_add(static_cast<uint64_t>(got), std::memory_order_relaxed);
    reads_.fetch_add(1, std::memory_order_relaxed);
    size_t fed = FeedLocked(chunk_, static_cast<size_t>(got), mayWait, ran);
    if (fed < static_cast<size_t>(got)) carry_.assign(chunk_ + fed, chunk_ + got);
  } else if (got < 0) {
    lineOpen_ = false;  // the other side is gone; nothing more arrives
  }
  return got;
}

void ComPort::QuietLocked(bool& ran) {
  uart_.WireIdle();
  if (DeliverOwed()) {
    ran = true;
    emptied_ = uart_.Room() > 0;
  }
}

void ComPort::DrainWake() {
  char buf[64];
  while (read(wake_[0], buf, sizeof buf) > 0) {
  }
}

void ComPort::Receive() {
  DeliversOwnInterrupts();
  bool ran = false;  // a handler ran since the program was last woken
  auto wakeProgram = [&] {
    if (ran) dosplat::WakeIdle();  // as on the PC, an interrupt ends the program's halt
    ran = false;
  };
  while (!stop_) {
    if (watcher_.load() == kProgram) {
      // The program's waits watch the line. Looked at again after a while: a program that has
      // not looked at it since is busy elsewhere, and the line is read here meanwhile.
      wakeProgram();
      struct pollfd p = {wake_[0], POLLIN, 0};
      poll(&p, 1, static_cast<int>(kTakeOverMs));
      DrainWake();
      if (stop_) break;
      int expected = kProgram;
      if (!watching_.load() && NowMs() - lastLook_.load() >= kTakeOverMs)
        watcher_.compare_exchange_strong(expected, kLineThread);
      continue;
    }
    {
      std::unique_lock<std::mutex> lock(serve_);
      if (watcher_.load() != kLineThread) continue;
      bool quiet = true;  // the host has nothing more now
      if (lineOpen_ && !FeedCarryLocked(true, ran)) continue;
      if (lineOpen_) {
        // Whole chunks while the handler takes them; else only what the receiver holds, so
        // that a line nobody reads keeps its characters.
        size_t room = std::min(uart_.Room(), kChunk);
        if (!emptied_ && room == 0) {
          lock.unlock();
          wakeProgram();
          uart_.WaitForRoom();
          continue;
        }
        size_t handed = handed_.load(std::memory_order_relaxed);
        if (handed > 0 && dosplat::IdleWaitsBegun() != idleBefore_) handed_ = handed = 0;
        if (handed >= kHoldBack) {
          const uint64_t since = idleBefore_;
          handed_ = 0;
          lock.unlock();
          wakeProgram();
          dosplat::AwaitIdleWait(since, static_cast<unsigned>(handed / 100 + 1));
          continue;
        }
        size_t want = emptied_ ? kChunk : room;
        long got = TakeLocked(want, true, ran);
        quiet = got >= 0 && static_cast<size_t>(got) < want;
        if (got > 0 && static_cast<size_t>(got) == want) continue;  // the host may hold more
      }
      if (stop_) break;
      // The host has nothing more: characters below the FIFO's trigger level are handed over
      // now (the character time-out), and the program wakes once for all the chunk brought.
      if (quiet || !lineOpen_) QuietLocked(ran);
    }
    wakeProgram();
    // A line that has gone is left out of the poll, which would report its hang-up forever.
    struct pollfd fds[2] = {{lineOpen_ ? line_->Fd() : -1, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    poll(fds, 2, -1);
    if (fds[1].revents & POLLIN) DrainWake();
  }
}

void ComPort::TakeBack() {
  int expected = kLineThread;
  if (!watcher_.compare_exchange_strong(expected, kProgram)) return;
  lastLook_ = NowMs();
  char c = 1;
  (void)!write(wake_[1], &c, 1);  // out of its watch of the line
  uart_.Wake();                   // or of its wait for room
}

int ComPort::WatchFd(bool idle) {
  const int fd = lineFd_.load();
  if (fd < 0 || !lineOpen_.load() || !MayDeliverHere()) return -1;
  // Only a line the handler empties is worth the program's watch.
  if (!emptied_.load()) return -1;
  if (watcher_.load() != kProgram) TakeBack();
  if (!idle && handed_.load(std::memory_order_relaxed) >= kHoldBack) return -1;
  return fd;
}

void ComPort::Watching(bool on) {
  if (!on) lastLook_ = NowMs();
  watching_ = on;
}

bool ComPort::Work(bool idle) {
  if (!MayDeliverHere()) return false;
  std::unique_lock<std::mutex> lock(serve_, std::try_to_lock);
  if (!lock.owns_lock() || !line_ || watcher_.load() != kProgram) return false;
  lastLook_ = NowMs();
  OwnDelivery own;  // the handler runs here, on the program's time
  bool ran = false;
  if (idle) handed_ = 0;
  if (!FeedCarryLocked(false, ran)) return ran;
  const size_t handed = handed_.load(std::memory_order_relaxed);
  const size_t limit = idle ? kIdleTake : (handed < kHoldBack ? kHoldBack - handed : 0);
  size_t taken = 0;
  bool quiet = false;
  while (lineOpen_ && taken < limit) {
    size_t want = std::min(limit - taken, kChunk);
    if (!emptied_) want = std::min(want, uart_.Room());
    if (want == 0) break;
    long got = TakeLocked(want, false, ran);
    if (got > 0) waitReads_.fetch_add(1, std::memory_order_relaxed);
    if (got <= 0 || static_cast<size_t>(got) < want) {
      quiet = got >= 0;
      break;
    }
    taken += static_cast<size_t>(got);
    if (!carry_.empty()) break;
  }
  if (!quiet && lineOpen_ && carry_.empty() && taken >= limit) {
    struct pollfd p = {line_->Fd(), POLLIN, 0};
    quiet = poll(&p, 1, 0) == 0;
  }
  if (quiet || !lineOpen_) QuietLocked(ran);
  return ran;
}

void ComPort::Look() {
  if (lineFd_.load() < 0 || !emptied_.load() || !MayDeliverHere()) return;
  if (watcher_.load() != kProgram) {
    TakeBack();  // the key's echo waits for the end of the pause, not its thread's wake
    return;
  }
  if (NowMs() - lastLook_.load() >= kLookEveryMs) Work(false);
}

namespace {

struct Board {
  ComPort* com[4];
};

void ReleaseLines() {
  for (int n = 1; n <= 4; ++n) Com(n).Detach();
}

}  // namespace

ComPort& Com(int number) {
  static Board* board = [] {
    static const struct {
      uint16_t base;
      int irq;
    } kPorts[4] = {{0x3F8, 4}, {0x2F8, 3}, {0x3E8, 4}, {0x2E8, 3}};
    auto* b = new Board;  // lives to the end: interrupts may arrive while the program exits
    for (int i = 0; i < 4; ++i) b->com[i] = new ComPort(i + 1, kPorts[i].base, kPorts[i].irq);
    std::atexit(ReleaseLines);
    return b;
  }();
  return *board->com[(number - 1) & 3];
}

}  // namespace pcplat
