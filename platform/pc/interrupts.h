// The processor's side of interrupts: the vector table (get/set vector), the interrupt flag
// (disable/enable) and far addresses of handlers for code that keeps a vector as offset and
// segment. Hardware interrupts are delivered on a host thread, one at a time, into the
// installed handler, never while the flag is clear.
#pragma once

#include <cstdint>

typedef void (*InterruptHandler)();

InterruptHandler getvect(int vector);
void setvect(int vector, InterruptHandler handler);
void disable();  // clear the interrupt flag
void enable();   // set it

// Far address of a handler split into segment and offset, and back. Zero is no handler.
unsigned FP_SEG(InterruptHandler handler);
unsigned FP_OFF(InterruptHandler handler);
InterruptHandler MK_FP(unsigned segment, unsigned offset);

namespace pcplat {

// Called by the interrupt controller when a request may have become deliverable.
void InterruptPending();

// Makes the calling thread (a line's host thread) deliver the requests it raises itself,
// when it calls DeliverOwed, instead of waking the delivery thread for each.
void DeliversOwnInterrupts();
// Runs the handlers of the requests this thread raised since it last delivered, as long as
// the interrupt flag allows (else the delivery thread takes them over). True when a handler
// ran.
bool DeliverOwed();

// While it lives, the calling thread (the program's, taking a line's input in its own wait)
// delivers the requests it raises itself, as a line's thread does; what it could not deliver
// goes to the delivery thread at the end.
class OwnDelivery {
 public:
  OwnDelivery();
  ~OwnDelivery();
  OwnDelivery(const OwnDelivery&) = delete;
  OwnDelivery& operator=(const OwnDelivery&) = delete;

 private:
  bool before_;
};
// A handler may run on this thread now: none runs on it, and it has not cleared the flag.
bool MayDeliverHere();

// Number of interrupts delivered so far (for tests and the benchmark).
uint64_t InterruptsDelivered();

}  // namespace pcplat
