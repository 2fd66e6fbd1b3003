// The serial controller of a COM port: 8250, 16450, 16550 or 16550A, register by register.
// The host side (a line) feeds it through the wire calls and receives what is written to
// the transmitter; the PC side reaches it through the I/O bus. Its interrupt output goes to
// the 8259 only while OUT2 of the modem control register is set.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "hostline.h"
#include "iobus.h"

namespace pcplat {

enum class UartKind { U8250, U16450, U16550, U16550A };

// "8250", "16450", "16550", "16550a" (any case); false for anything else.
bool ParseUartKind(const char* text, UartKind& kind);

class Uart : public PortDevice {
 public:
  Uart(uint16_t base, int irq, int source);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  void SetKind(UartKind kind);
  UartKind Kind();
  // Connects the host line (nullptr: no line, the chip does not answer). The line's speed,
  // format and modem lines become the registers' starting values.
  void Connect(lineplat::HostLine* line);

  // ---- wire side ----
  size_t Room();  // characters the receiver takes without an overrun
  void WireReceive(uint8_t byte, uint8_t errors = 0);  // errors: LSR bits 0x02..0x10
  // As many of n clean characters as the receiver has room for; returns how many it took.
  size_t WireReceive(const uint8_t* bytes, size_t n);
  bool ReceiverEmpty();
  void WireIdle();  // the line has been quiet for a while: FIFO character time-out
  // Waits until Room() > 0 or Wake() is called; returns Room().
  size_t WaitForRoom();
  void Wake();

  // While it lives, the calling thread holds the chip: its own register accesses (a handler
  // it runs over the chip) take no lock each, and every other thread's wait for it. Nested
  // holds of the same chip are one; a thread holds one chip at a time.
  class Hold {
   public:
    explicit Hold(Uart& chip);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Uart* took_ = nullptr;
  };

  // ---- what the registers hold, for inspection ----
  uint16_t Divisor();
  uint8_t Lcr();
  uint8_t Mcr();
  uint8_t Ier();
  uint8_t LastFcr();  // the last value written to the FIFO control register
  bool FifoOn();      // the receive FIFO works (16550A with FIFOs enabled)

 private:
  uint8_t IirLocked() const;
  size_t CapacityLocked() const;
  bool FifoActiveLocked() const;
  uint8_t MsrNowLocked();
  void UpdateIrqLocked();
  void ApplyFormatLocked();
  void ClearReceiverLocked();

  const uint16_t base_;
  const int irq_, source_;
  std::mutex m_;
  std::condition_variable room_;
  bool woken_ = false;
  bool roomWaiter_ = false;  // the line's thread waits for room
  UartKind kind_ = UartKind::U16550A;
  lineplat::HostLine* line_ = nullptr;
  std::deque<uint16_t> rx_;  // character | errors << 8
  uint8_t rbr_ = 0;          // last character read
  uint8_t lsrErrors_ = 0;
  bool timeout_ = false, thrEmptyPending_ = false;
  uint8_t ier_ = 0, lcr_ = 0x03, mcr_ = 0x0B, scr_ = 0, fcr_ = 0, msr_ = 0, msrDelta_ = 0;
  uint16_t divisor_ = 48;
  lineplat::LineFormat applied_{};
  bool fifoEnabled_ = false;
  size_t trigger_ = 1;
  bool irqLevel_ = false;
};

}  // namespace pcplat
