// The 8259 programmable interrupt controller of the PC: eight edge-triggered request lines,
// the mask register at port 0x21, non-specific end-of-interrupt written to port 0x20.
// Fully nested priorities: IRQ 0 highest; a line is not served again before its EOI.
#pragma once

#include <cstdint>
#include <mutex>

#include "iobus.h"

namespace pcplat {

class Pic8259 : public PortDevice {
 public:
  static constexpr uint8_t kVectorBase = 8;
  Pic8259();
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  // A device drives request line irq; source tells the devices sharing one line apart.
  void SetLine(int irq, int source, bool level);
  // The vector of the highest request that may be served now, marking it in service;
  // -1 when there is none.
  int Acknowledge();
  bool Deliverable();
  void EndOfInterrupt();

 private:
  bool DeliverableLocked() const;
  std::mutex m_;
  uint8_t imr_ = 0xB8;  // as the BIOS leaves it: timer, keyboard, cascade and floppy open
  uint8_t irr_ = 0, isr_ = 0;
  uint32_t levels_[8] = {};  // one bit per source
  bool readIsr_ = false;
  int initWords_ = 0;   // initialisation words still expected at port 0x21 after ICW1
  bool wantIcw4_ = false;
};

Pic8259& Pic();

}  // namespace pcplat
