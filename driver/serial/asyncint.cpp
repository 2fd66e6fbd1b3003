// The interrupt entries of the four ports, and the vector and interrupt-flag services.
// An entry enables interrupts at once, runs the port's handler and sends the 8259 a
// non-specific end-of-interrupt. (The private stack of the original is the delivery
// thread's own stack here.)
#include "async.h"
#include "interrupts.h"
#include "iobus.h"

namespace {

void Entry(int port) {
  inton();
  Async_Isr(port);
  outportb(0x20, 0x20);
}

}  // namespace

void Async_Int0() { Entry(0); }
void Async_Int1() { Entry(1); }
void Async_Int2() { Entry(2); }
void Async_Int3() { Entry(3); }

void intsetup(int vector, void (*handler)()) { setvect(vector, handler); }

void getvec(int vector, uint16_t* offset, uint16_t* segment) {
  InterruptHandler h = getvect(vector);
  *offset = static_cast<uint16_t>(FP_OFF(h));
  *segment = static_cast<uint16_t>(FP_SEG(h));
}

void setvec(int vector, uint16_t offset, uint16_t segment) { setvect(vector, MK_FP(segment, offset)); }

void intoff() { disable(); }

void inton() { enable(); }
