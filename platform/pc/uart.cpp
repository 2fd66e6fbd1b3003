/*
 * Emulates a serial chip between register accesses from the PC and a host line that delivers
 * characters and takes the transmitted ones. Received characters queue in rx_ until the PC reads
 * them, while a written one goes straight to the line. State changes that can affect the interrupt
 * end by recomputing its level, and the 8259 hears only of changes. One mutex guards the state:
 * methods ending in Locked expect it held, and a thread can keep it across many accesses through
 * Hold. Without a connected line, reads give 0xFF and writes are dropped.
 */
#include "uart.h"

#include <strings.h>

#include "pic8259.h"

namespace pcplat {
namespace {

constexpr uint8_t kDr = 0x01, kOe = 0x02, kErrors = 0x1E, kThre = 0x20, kTemt = 0x40;
constexpr size_t kFifoSize = 16;

// The chip whose m_ this thread already owns through a Hold. In, Out, Room and the bulk
// WireReceive compare it with this and skip locking, because std::mutex must not be locked twice
// by one thread.
thread_local Uart* heldChip = nullptr;

}  // namespace

Uart::Hold::Hold(Uart& chip) {
  if (heldChip) return;  // this chip already, or another one: locked access by access
  chip.m_.lock();
  heldChip = took_ = &chip;
}

Uart::Hold::~Hold() {
  // An inner Hold took nothing, so only the outermost one releases the chip.
  if (!took_) return;
  heldChip = nullptr;
  took_->m_.unlock();
}

// Leaves kind untouched when it returns false.
bool ParseUartKind(const char* text, UartKind& kind) {
  if (!text) return false;
  if (!strcasecmp(text, "8250")) kind = UartKind::U8250;
  else if (!strcasecmp(text, "16450")) kind = UartKind::U16450;
  else if (!strcasecmp(text, "16550")) kind = UartKind::U16550;
  else if (!strcasecmp(text, "16550a")) kind = UartKind::U16550A;
  else return false;
  return true;
}

Uart::Uart(uint16_t base, int irq, int source) : base_(base), irq_(irq), source_(source) {}

void Uart::SetKind(UartKind kind) {
  std::lock_guard<std::mutex> lock(m_);
  kind_ = kind;
  fifoEnabled_ = false;
  fcr_ = 0;
  trigger_ = 1;
  UpdateIrqLocked();
}

UartKind Uart::Kind() {
  std::lock_guard<std::mutex> lock(m_);
  return kind_;
}

void Uart::Connect(lineplat::HostLine* line) {
  std::lock_guard<std::mutex> lock(m_);
  line_ = line;
  ClearReceiverLocked();
  lsrErrors_ = 0;
  ier_ = 0;
  fcr_ = 0;
  fifoEnabled_ = false;
  thrEmptyPending_ = false;
  if (line_) {
    lineplat::LineFormat f;
    line_->GetFormat(f);  // sockets have none: the defaults stand
    divisor_ = f.divisor;
    lcr_ = f.lcr;
    applied_ = f;
    // These stand if the line does not fill them in.
    bool dtr = true, rts = true;
    line_->GetModemLines(dtr, rts);
    // OUT2 (0x08) starts set, so interrupts can reach the 8259 as soon as the PC enables them in
    // ier_.
    mcr_ = static_cast<uint8_t>((dtr ? 0x01 : 0) | (rts ? 0x02 : 0) | 0x08);
    // Later reads of the modem status report changes against this snapshot.
    msr_ = line_->ModemStatus();
  }
  UpdateIrqLocked();
}

size_t Uart::CapacityLocked() const { return FifoActiveLocked() ? kFifoSize : 1; }

bool Uart::FifoActiveLocked() const { return fifoEnabled_ && kind_ == UartKind::U16550A; }

void Uart::ClearReceiverLocked() {
  rx_.clear();
  timeout_ = false;
  room_.notify_all();
}

// Bit 0 clear means an interrupt is pending, and the order of the tests is the priority. With a
// trigger of 8 and 5 characters queued, a 16550A reports nothing for them until WireIdle sets
// timeout_; then the result is 0xC0 | 0x0C = 0xCC.
uint8_t Uart::IirLocked() const {
  uint8_t fifoBits = 0;
  if (fifoEnabled_ && kind_ == UartKind::U16550A) fifoBits = 0xC0;
  else if (fifoEnabled_ && kind_ == UartKind::U16550) fifoBits = 0x80;  // FIFOs that never work
  bool fifo = FifoActiveLocked();
  if ((ier_ & 0x04) && (lsrErrors_ & kErrors)) return fifoBits | 0x06;
  if ((ier_ & 0x01) && !rx_.empty() && (!fifo || rx_.size() >= trigger_)) return fifoBits | 0x04;
  if ((ier_ & 0x01) && fifo && timeout_ && !rx_.empty()) return fifoBits | 0x0C;
  if ((ier_ & 0x02) && thrEmptyPending_) return fifoBits | 0x02;
  if ((ier_ & 0x08) && (msrDelta_ & 0x0F)) return fifoBits | 0x00;
  return fifoBits | 0x01;
}

uint8_t Uart::MsrNowLocked() {
  if (mcr_ & 0x10) {  // loopback: the outputs come back as the inputs
    // RTS returns as CTS, DTR as DSR, OUT1 as ring and OUT2 as carrier: an mcr_ of 0x1B reads back
    // as 0xB0.
    return static_cast<uint8_t>((mcr_ & 0x02 ? 0x10 : 0) | (mcr_ & 0x01 ? 0x20 : 0) |
                                (mcr_ & 0x04 ? 0x40 : 0) | (mcr_ & 0x08 ? 0x80 : 0));
  }
  return line_ ? line_->ModemStatus() : 0;
}

void Uart::UpdateIrqLocked() {
  bool level = line_ && (mcr_ & 0x08) && !(mcr_ & 0x10) && !(IirLocked() & 0x01);
  if (level != irqLevel_) {
    irqLevel_ = level;
    Pic().SetLine(irq_, source_, level);
  }
}

void Uart::ApplyFormatLocked() {
  // While the divisor latch is open (bit 7) its two halves may be written one at a time; waiting
  // for it to close keeps a half-written speed from the host.
  if (!line_ || (lcr_ & 0x80)) return;
  lineplat::LineFormat f;
  f.divisor = divisor_;
  // Drops the latch bit and the break bit, which are not part of the character format.
  f.lcr = lcr_ & 0x3F;
  if (f.divisor == applied_.divisor && f.lcr == applied_.lcr) return;  // nothing programmed
  line_->SetFormat(f);
  applied_ = f;
}

uint8_t Uart::In(uint16_t port) {
  std::unique_lock<std::mutex> lock(m_, std::defer_lock);
  if (heldChip != this) lock.lock();
  if (!line_) return 0xFF;  // no chip answers at this address
  uint8_t value = 0xFF;
  switch (port - base_) {
    case 0:
      if (lcr_ & 0x80) {
        value = static_cast<uint8_t>(divisor_ & 0xFF);
      } else {
        if (!rx_.empty()) {
          rbr_ = static_cast<uint8_t>(rx_.front());
          rx_.pop_front();
          // The line is woken when half the receiver is free, not for every character.
          if (roomWaiter_ && rx_.size() <= CapacityLocked() / 2) room_.notify_all();
        }
        timeout_ = false;
        // With nothing queued, this repeats the last character read.
        value = rbr_;
      }
      break;
    case 1: value = (lcr_ & 0x80) ? static_cast<uint8_t>(divisor_ >> 8) : ier_; break;
    case 2:
      value = IirLocked();
      // Reading the register acknowledges transmitter-empty only if that was the cause reported;
      // behind a higher cause it stays pending.
      if ((value & 0x0F) == 0x02) thrEmptyPending_ = false;
      break;
    case 3: value = lcr_; break;
    case 4: value = mcr_; break;
    case 5:
      value = static_cast<uint8_t>((rx_.empty() ? 0 : kDr) | lsrErrors_ | kThre | kTemt);
      if (FifoActiveLocked() && (lsrErrors_ & kErrors)) value |= 0x80;
      // Reading clears the errors, which also ends the line status interrupt.
      lsrErrors_ = 0;
      break;
    case 6: {
      uint8_t now = MsrNowLocked();
      uint8_t changed = now ^ msr_;
      // Carrier, CTS and DSR count in both directions, ring only when it ends. If msr_ was 0x30
      // and now is 0xB0, the read gives 0xB0 | 0x08 = 0xB8.
      msrDelta_ |= static_cast<uint8_t>(((changed & 0x10) ? 1 : 0) | ((changed & 0x20) ? 2 : 0) |
                                        ((msr_ & 0x40) && !(now & 0x40) ? 4 : 0) |
                                        ((changed & 0x80) ? 8 : 0));
      msr_ = now;
      value = static_cast<uint8_t>(now | msrDelta_);
      msrDelta_ = 0;
      break;
    }
    case 7: value = kind_ == UartKind::U8250 ? 0xFF : scr_; break;
  }
  UpdateIrqLocked();
  return value;
}

void Uart::Out(uint16_t port, uint8_t value) {
  std::unique_lock<std::mutex> lock(m_, std::defer_lock);
  if (heldChip != this) lock.lock();
  if (!line_) return;
  switch (port - base_) {
    case 0:
      if (lcr_ & 0x80) {
        divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
      } else if (mcr_ & 0x10) {
        if (rx_.size() < CapacityLocked()) rx_.push_back(value);
        else lsrErrors_ |= kOe;
        thrEmptyPending_ = true;
      } else {
        line_->Write(value);  // a byte the host cannot take is lost, as on a dead line
        // The byte has already left, so the next transmitter-empty interrupt is due at once; this
        // keeps an interrupt-driven sender going.
        thrEmptyPending_ = true;
      }
      break;
    case 1:
      if (lcr_ & 0x80) {
        divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
      } else {
        if ((value & 0x02) && !(ier_ & 0x02)) thrEmptyPending_ = true;  // already empty
        ier_ = value & 0x0F;
      }
      break;
    case 2:
      fcr_ = value;
      if (kind_ == UartKind::U16550 || kind_ == UartKind::U16550A) {
        bool enable = value & 0x01;
        // Switching the FIFOs on or off empties the receiver, so no characters carry over between
        // the two modes.
        if (enable != fifoEnabled_) ClearReceiverLocked();
        fifoEnabled_ = enable;
        if (enable && (value & 0x02)) ClearReceiverLocked();
        static const size_t triggers[] = {1, 4, 8, 14};
        // The top two bits pick the level: 0x81 gives index 2, a trigger of 8.
        trigger_ = triggers[value >> 6];
      }
      break;
    case 3: {
      uint8_t before = lcr_;
      lcr_ = value;
      // Break is passed on separately, since ApplyFormatLocked masks it out.
      if ((before ^ value) & 0x40 && line_) line_->SetBreak(value & 0x40);
      ApplyFormatLocked();
      break;
    }
    case 4: {
      uint8_t before = mcr_;
      mcr_ = value & 0x1F;
      if (((before ^ mcr_) & 0x03) && !(mcr_ & 0x10))
        line_->SetModemLines(mcr_ & 0x01, mcr_ & 0x02);
      break;
    }
    case 7: scr_ = value; break;
    default: break;  // the line and modem status registers are read-only
  }
  UpdateIrqLocked();
}

size_t Uart::Room() {
  std::unique_lock<std::mutex> lock(m_, std::defer_lock);
  if (heldChip != this) lock.lock();
  size_t cap = CapacityLocked();
  // SetKind can shrink the capacity to 1 with more characters queued; the test keeps the unsigned
  // subtraction from wrapping.
  return rx_.size() < cap ? cap - rx_.size() : 0;
}

// When the receiver is full, an active FIFO keeps its 16 characters and drops the new one, while a
// single holding register takes the new one in place of the old. Both record an overrun.
void Uart::WireReceive(uint8_t byte, uint8_t errors) {
  std::lock_guard<std::mutex> lock(m_);
  if (!line_ || (mcr_ & 0x10)) return;  // in loopback the line input is cut off
  lsrErrors_ |= errors & kErrors;
  if (rx_.size() < CapacityLocked()) {
    rx_.push_back(static_cast<uint16_t>(byte | (errors << 8)));
  } else {
    lsrErrors_ |= kOe;  // the character in the shift register is lost
    if (!FifoActiveLocked()) rx_.back() = byte;  // the holding register is overwritten
  }
  timeout_ = false;
  UpdateIrqLocked();
}

// Stops at a full receiver without recording an overrun, so the caller still has the rest to
// offer. Characters that arrive with no line or in loopback count as taken, though they are
// discarded.
size_t Uart::WireReceive(const uint8_t* bytes, size_t n) {
  std::unique_lock<std::mutex> lock(m_, std::defer_lock);
  if (heldChip != this) lock.lock();
  if (!line_ || (mcr_ & 0x10)) return n;  // in loopback the line input is cut off
  size_t cap = CapacityLocked();
  size_t took = 0;
  while (took < n && rx_.size() < cap) rx_.push_back(bytes[took++]);
  if (took > 0) {
    timeout_ = false;
    UpdateIrqLocked();
  }
  return took;
}

bool Uart::ReceiverEmpty() {
  std::lock_guard<std::mutex> lock(m_);
  return rx_.empty();
}

void Uart::WireIdle() {
  std::lock_guard<std::mutex> lock(m_);
  // Applies only to characters left waiting in a working FIFO; the next arrival or a data read
  // cancels it.
  if (FifoActiveLocked() && !rx_.empty() && !timeout_) {
    timeout_ = true;
    UpdateIrqLocked();
  }
}

size_t Uart::WaitForRoom() {
  std::unique_lock<std::mutex> lock(m_);
  roomWaiter_ = true;
  // woken_ is part of the condition, so a Wake that comes before the wait is not lost. It is used
  // up on return, and the result may then be 0.
  room_.wait(lock, [&] { return woken_ || rx_.size() < CapacityLocked(); });
  roomWaiter_ = false;
  woken_ = false;
  size_t cap = CapacityLocked();
  return rx_.size() < cap ? cap - rx_.size() : 0;
}

void Uart::Wake() {
  std::lock_guard<std::mutex> lock(m_);
  woken_ = true;
  room_.notify_all();
}

// These getters lock m_ outright, so a thread inside a Hold on this chip must not call them.
uint16_t Uart::Divisor() { std::lock_guard<std::mutex> l(m_); return divisor_; }
uint8_t Uart::Lcr() { std::lock_guard<std::mutex> l(m_); return lcr_; }
uint8_t Uart::Mcr() { std::lock_guard<std::mutex> l(m_); return mcr_; }
uint8_t Uart::Ier() { std::lock_guard<std::mutex> l(m_); return ier_; }
uint8_t Uart::LastFcr() { std::lock_guard<std::mutex> l(m_); return fcr_; }
bool Uart::FifoOn() { std::lock_guard<std::mutex> l(m_); return FifoActiveLocked(); }

}  // namespace pcplat
