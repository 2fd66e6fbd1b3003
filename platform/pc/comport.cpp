#include "comport.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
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
  if (line_ && pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0) {
    stop_ = false;
    receiver_ = std::thread(&ComPort::Receive, this);
  }
  attached_.store(true, std::memory_order_release);
}

void ComPort::DetachLocked() {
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
  uart_.Connect(nullptr);
  line_.reset();  // puts a tty back as it was found
  attached_.store(false, std::memory_order_release);
}

void ComPort::Receive() {
  DeliversOwnInterrupts();
  uint8_t chunk[4096];
  bool lineOpen = true;
  bool emptied = false;  // the program's handler empties the receiver as it fills
  bool ran = false;      // a handler ran since the program was last woken
  // The characters the handler took since the program was last idle, and its idle waits
  // before them: past kHoldBack of them the next chunk waits until the program has been idle
  // again (has taken them), or as long as a fast line (1 Mbit/s) takes to bring them, so that
  // a program busy elsewhere (pausing between keys) meets a line, not a flood that overruns
  // its ring.
  constexpr size_t kHoldBack = 512;
  size_t handed = 0;
  uint64_t idleBefore = 0;
  auto wakeProgram = [&] {
    if (ran) dosplat::WakeIdle();  // as on the PC, an interrupt ends the program's halt
    ran = false;
  };
  // A chunk into the receiver, the handler emptying it whenever it asks for service.
  auto feed = [&](size_t n) {
    size_t fed = 0;
    bool handled = false;
    while (fed < n && !stop_) {
      fed += uart_.WireReceive(chunk + fed, n - fed);
      if (DeliverOwed()) handled = ran = true;
      if (uart_.Room() > 0) continue;
      if (fed == n) break;
      handled = false;  // nobody empties it now: wait until it has room
      wakeProgram();
      uart_.WaitForRoom();
    }
    emptied = handled && uart_.Room() > 0;
    if (handled) {
      if (handed == 0) idleBefore = dosplat::IdleWaitsBegun();
      handed += n;
    }
  };
  while (!stop_) {
    if (lineOpen) {
      // Whole chunks while the handler takes them; else only what the receiver holds, so
      // that a line nobody reads keeps its characters.
      size_t room = std::min(uart_.Room(), sizeof chunk);
      if (!emptied && room == 0) {
        wakeProgram();
        uart_.WaitForRoom();
        continue;
      }
      if (handed > 0 && dosplat::IdleWaitsBegun() != idleBefore) handed = 0;
      if (handed >= kHoldBack) {
        wakeProgram();
        dosplat::AwaitIdleWait(idleBefore, static_cast<unsigned>(handed / 100 + 1));
        handed = 0;
      }
      size_t want = emptied ? sizeof chunk : room;
      long got = line_->Read(chunk, want);
      if (got > 0) {
        fromHost_.fetch_add(static_cast<uint64_t>(got), std::memory_order_relaxed);
        reads_.fetch_add(1, std::memory_order_relaxed);
        feed(static_cast<size_t>(got));
        if (static_cast<size_t>(got) == want) continue;  // the host may hold more at once
      } else if (got < 0) {
        lineOpen = false;  // the other side is gone; nothing more arrives
      }
    }
    if (stop_) break;
    // The host has nothing more: characters below the FIFO's trigger level are handed over
    // now (the character time-out), and the program wakes once for all the chunk brought.
    uart_.WireIdle();
    if (DeliverOwed()) {
      ran = true;
      emptied = uart_.Room() > 0;
    }
    wakeProgram();
    // A line that has gone is left out of the poll, which would report its hang-up forever.
    struct pollfd fds[2] = {{lineOpen ? line_->Fd() : -1, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    poll(fds, 2, -1);
  }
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
