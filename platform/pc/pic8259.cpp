#include "pic8259.h"

#include "interrupts.h"

namespace pcplat {

Pic8259::Pic8259() = default;

uint8_t Pic8259::In(uint16_t port) {
  std::lock_guard<std::mutex> lock(m_);
  if (port & 1) return imr_;
  return readIsr_ ? isr_ : irr_;
}

void Pic8259::Out(uint16_t port, uint8_t value) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (port & 1) {
      if (initWords_ > 0) {
        // ICW2 (vector base), ICW3 (cascade) and ICW4 (mode): the PC's setup is kept.
        --initWords_;
      } else {
        imr_ = value;
      }
    } else if (value & 0x10) {  // ICW1: start of re-initialisation
      imr_ = 0;
      isr_ = 0;
      irr_ = 0;
      wantIcw4_ = value & 0x01;
      initWords_ = 1 + ((value & 0x02) ? 0 : 1) + (wantIcw4_ ? 1 : 0);
    } else if ((value & 0x18) == 0x08) {  // OCW3: which register port 0x20 reads
      if (value & 0x02) readIsr_ = value & 0x01;
    } else if ((value & 0xE0) == 0x20) {  // non-specific EOI
      for (int i = 0; i < 8; ++i)
        if (isr_ & (1u << i)) {
          isr_ &= static_cast<uint8_t>(~(1u << i));
          break;
        }
    } else if ((value & 0xE0) == 0x60) {  // specific EOI
      isr_ &= static_cast<uint8_t>(~(1u << (value & 7)));
    }
  }
  InterruptPending();
}

void Pic8259::SetLine(int irq, int source, bool level) {
  bool raised = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    uint32_t& l = levels_[irq & 7];
    bool before = l != 0;
    if (level) l |= 1u << source;
    else l &= ~(1u << source);
    if (!before && l != 0) {  // rising edge
      irr_ |= static_cast<uint8_t>(1u << (irq & 7));
      raised = true;
    }
  }
  if (raised) InterruptPending();
}

bool Pic8259::DeliverableLocked() const {
  uint8_t want = irr_ & static_cast<uint8_t>(~imr_);
  for (int i = 0; i < 8; ++i) {
    if (isr_ & (1u << i)) return false;  // same or higher priority in service
    if (want & (1u << i)) return true;
  }
  return false;
}

bool Pic8259::Deliverable() {
  std::lock_guard<std::mutex> lock(m_);
  return DeliverableLocked();
}

int Pic8259::Acknowledge() {
  std::lock_guard<std::mutex> lock(m_);
  if (!DeliverableLocked()) return -1;
  uint8_t want = irr_ & static_cast<uint8_t>(~imr_);
  for (int i = 0; i < 8; ++i)
    if (want & (1u << i)) {
      irr_ &= static_cast<uint8_t>(~(1u << i));
      isr_ |= static_cast<uint8_t>(1u << i);
      return kVectorBase + i;
    }
  return -1;
}

void Pic8259::EndOfInterrupt() { Out(0x20, 0x20); }

Pic8259& Pic() {
  static Pic8259* pic = new Pic8259;  // lives to the end: the delivery thread may use it at exit
  return *pic;
}

}  // namespace pcplat
