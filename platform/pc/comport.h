// A COM port of the PC: its UART and the host line behind it, with the receiver thread that
// carries bytes from the line into the UART. The line is named by ZDH_COM1..ZDH_COM4
// (default /dev/ttyS0..3) and opened at the port's first use; a line that cannot be opened
// leaves a port without a UART. ZDH_UART picks the chip kind (default 16550a).
//
// The wire is never faster than the UART is read, so bytes are lost only where the driver's
// own ring loses them. While the program's handler empties the receiver, the receiver thread
// reads the host's bytes in whole chunks as they come and delivers the interrupts they raise
// itself, waking the program once a chunk; while nobody empties it, it takes from the host
// only what the receiver holding register or FIFO has room for.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hostline.h"
#include "iobus.h"
#include "uart.h"

namespace pcplat {

class ComPort : public PortDevice {
 public:
  ComPort(int number, uint16_t base, int irq);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  Uart& Chip() { return uart_; }
  uint16_t Base() const { return base_; }
  // Chooses the chip kind; it holds over later attachments, before ZDH_UART.
  void SetKind(UartKind kind);
  // Attaches a line now in place of the one the environment names (nullptr: no UART).
  void Attach(std::unique_ptr<lineplat::HostLine> line);
  // Gives the host line back; the next use of the port opens the named one again.
  void Detach();
  // Why the named line could not be opened ("" when it could, or was not tried).
  std::string OpenError();
  // Characters taken from the host so far.
  uint64_t BytesFromHost() const { return fromHost_.load(std::memory_order_relaxed); }
  // Reads of the host that brought characters, so far.
  uint64_t ReadsFromHost() const { return reads_.load(std::memory_order_relaxed); }

 private:
  void EnsureAttached();
  void AttachLocked(std::unique_ptr<lineplat::HostLine> line);
  void DetachLocked();
  void Receive();

  const int number_;
  const uint16_t base_;
  Uart uart_;
  std::mutex m_;
  std::atomic<bool> attached_{false};
  std::unique_ptr<lineplat::HostLine> line_;
  std::string error_;
  bool kindChosen_ = false;
  UartKind kind_ = UartKind::U16550A;
  std::thread receiver_;
  std::atomic<bool> stop_{false};
  int wake_[2] = {-1, -1};
  std::atomic<uint64_t> fromHost_{0};
  std::atomic<uint64_t> reads_{0};
};

// COM1..COM4 (number 1 to 4).
ComPort& Com(int number);

// Maps the board's devices (interrupt controller, COM ports) onto the I/O bus; once.
void InstallBoard();

}  // namespace pcplat
