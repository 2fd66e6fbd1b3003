#include "comport.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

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
  uint8_t buffer[16];
  bool lineOpen = true;
  while (!stop_) {
    size_t room = uart_.WaitForRoom();
    if (stop_) break;
    if (room == 0) continue;
    if (room > sizeof buffer) room = sizeof buffer;
    if (lineOpen) {  // while the host keeps up, read straight away
      long got = line_->Read(buffer, room);
      if (got > 0) {
        for (long i = 0; i < got; ++i) uart_.WireReceive(buffer[i]);
        fromHost_.fetch_add(static_cast<uint64_t>(got), std::memory_order_relaxed);
        continue;
      }
      if (got < 0) {
        lineOpen = false;  // the other side is gone; nothing more arrives
        uart_.WireIdle();
      }
    }
    // A line that has gone is left out of the poll, which would report its hang-up forever.
    struct pollfd fds[2] = {{lineOpen ? line_->Fd() : -1, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // While characters below the trigger level wait in the FIFO, a short quiet spell is
    // the character time-out that hands them over.
    int timeout = uart_.FifoHolding() ? 2 : -1;
    if (poll(fds, 2, timeout) == 0) uart_.WireIdle();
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
