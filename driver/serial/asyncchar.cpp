// Characters in and out: the port's interrupt handler filling the receive ring, the reader
// taking from it, and polled sending.
#include "async.h"
#include "iobus.h"

namespace {

AsyncEntry* Next(const BufferDef& a, AsyncEntry* p) {
  ++p;
  return p == a.Buffer_Max ? a.BufferStart : p;
}

// The writer's side of the ring. When the ring is full the oldest entry goes and the next
// one is marked 0xFFFF (character 0xFF with every status bit set).
void Store(BufferDef& a, uint16_t entry) {
  AsyncEntry* head = a.Buffer_Head.load(std::memory_order_relaxed);
  head->store(entry, std::memory_order_relaxed);
  AsyncEntry* next = Next(a, head);
  AsyncEntry* tail = a.Buffer_Tail.load(std::memory_order_acquire);
  bool lost = false;
  if (next == tail) {
    AsyncEntry* newTail = Next(a, tail);
    // The reader may take the oldest entry at the same moment; then nothing is lost.
    if (a.Buffer_Tail.compare_exchange_strong(tail, newTail, std::memory_order_acq_rel)) {
      newTail->store(0xFFFF, std::memory_order_relaxed);
      a.Buffer_Overflow.store(1, std::memory_order_relaxed);
      lost = true;
    }
  }
  // Counted before it is published, so the reader never takes an entry not yet counted.
  if (!lost) a.Buffer_Used.fetch_add(1, std::memory_order_acq_rel);
  a.Buffer_Head.store(next, std::memory_order_release);
}

}  // namespace

void Async_Isr(int port) {
  BufferDef& a = Async[port];
  for (;;) {
    uint8_t id = inportb(a.Iir) & 0x0F;
    if (id & 0x01) return;
    switch (id) {
      case 4:
      case 6:
      case 12:
        for (;;) {
          uint8_t lsr = inportb(a.Lsr);
          if (!(lsr & 0x01)) break;
          uint8_t c = inportb(a.Base);
          Store(a, static_cast<uint16_t>((lsr << 8) | c));
        }
        break;
      case 2:
        (void)inportb(a.Lsr);  // no transmit ring: nothing to send
        break;
      default:
        (void)inportb(a.Base + 6);  // modem status: reading it clears the request
        break;
    }
  }
}

int Async_Receive(int port, char* c) {
  BufferDef& a = Async[port & 3];
  for (;;) {
    AsyncEntry* tail = a.Buffer_Tail.load(std::memory_order_acquire);
    AsyncEntry* head = a.Buffer_Head.load(std::memory_order_acquire);
    if (tail == head) {
      *c = 0;
      return 0;
    }
    uint16_t entry = tail->load(std::memory_order_relaxed);
    uint16_t used = a.Buffer_Used.load(std::memory_order_acquire);
    // Lost only to the writer dropping this oldest entry on a full ring: take the next.
    if (!a.Buffer_Tail.compare_exchange_strong(tail, Next(a, tail), std::memory_order_acq_rel))
      continue;
    if (a.MaxBufferUsed < used) a.MaxBufferUsed = used;
    a.Buffer_Used.fetch_sub(1, std::memory_order_acq_rel);
    *c = static_cast<char>(entry & 0xFF);
    uint8_t status = static_cast<uint8_t>(entry >> 8);
    return (status & 0x1E) ? (status | 0x01) : 1;
  }
}

int Async_Send(int port, char c) {
  BufferDef& a = Async[port & 3];
  uint32_t start = GetSystemHundreths();
  while (!(inportb(a.Lsr) & 0x20)) {
    if (DeltaTime(start) >= 50) return -1;  // half a second: the byte is dropped
  }
  outportb(a.Base, static_cast<uint8_t>(c));
  return 0;
}
