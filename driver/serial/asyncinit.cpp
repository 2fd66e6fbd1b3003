// Opening and closing a port: the port table, the rate table, the two ways of opening (with
// and without programming the line) and the two ways of closing.
#include <cstdio>
#include <new>

#include "async.h"
#include "iobus.h"

// Both ways of opening run through Open and both ways of closing through Close, working on the
// port's entry in Async. Async_Init must run first, since it fills in the register addresses and
// vectors they use. Open probes the chip, allocates the rings, programs the line if asked, and
// hooks the vector before it lets the chip interrupt. Close silences the chip first, then frees
// the rings and puts the old vector back.
BufferDef Async[4];

// A divisor is 115200 / rate, split into low and high byte: 9600 gives 12. The key is 16 bits
// wide, too narrow for 115200 itself.
const BaudEntry Async_Baud_Table[12] = {
    {110, 1047 & 0xFF, 1047 >> 8}, {150, 768 & 0xFF, 768 >> 8}, {300, 384 & 0xFF, 384 >> 8},
    {600, 192, 0},   {1200, 96, 0},  {2400, 48, 0}, {4800, 24, 0}, {9600, 12, 0},
    {19200, 6, 0},   {38400, 3, 0},  {57600, 2, 0}, {11, 1, 0},  // 11 stands for 115200
};

namespace {

struct PortSetting {
  uint16_t base;
  uint16_t irq;
};
// Ports 0 and 2 share vector 0x0C (IRQ 4), ports 1 and 3 share 0x0B (IRQ 3).
const PortSetting kPorts[4] = {{0x3F8, 0x0C}, {0x2F8, 0x0B}, {0x3E8, 0x0C}, {0x2E8, 0x0B}};

void (*const kEntries[4])() = {Async_Int0, Async_Int1, Async_Int2, Async_Int3};

constexpr uint16_t kPicMask = 0x21;

// Deleting a null pointer does nothing, so this also serves an open that failed before it had a
// send ring.
void FreeRings(BufferDef& a) {
  delete[] a.BufferStart;
  delete[] a.SBufferStart;
  a.BufferStart = a.Buffer_Max = nullptr;
  a.Buffer_Head.store(nullptr);
  a.Buffer_Tail.store(nullptr);
  a.SBufferStart = a.SBuffer_Max = a.SBuffer_Head = a.SBuffer_Tail = nullptr;
  a.SBuffer_Used = a.SBuffer_Size = 0;
}

int Open(int port, uint16_t BaudRate, char Parity, int WordSize, int StopBits,
         uint16_t BufferSize, uint16_t SBufferSize, bool program) {
  if (port < 0 || port > 3) return 0;  // no slot for it
  BufferDef& a = Async[port];
  if (program && a.Open_Flag) Async_Close(port);

  outportb(a.Base + 2, 0);
  outportb(a.Base + 1, 0);
  // With its interrupts disabled and the FIFOs off, a UART reads exactly 1 here: no interrupt
  // pending.
  if (inportb(a.Iir) != 1) return 0;  // nothing answers like a UART here

  if (BufferSize > 32766 || SBufferSize == 65535) return 0;
  // One entry stays free, because head equal to tail means an empty ring: 32000 entries hold 31999
  // characters.
  uint16_t entries = BufferSize < 100 ? 100 : BufferSize;
  a.BufferStart = new (std::nothrow) AsyncEntry[entries]();
  if (!a.BufferStart) {
    std::printf("Not enough memory for receive buffer: port%d\n", port + 1);
    return 0;
  }
  if (SBufferSize) {
    a.SBufferStart = new (std::nothrow) uint8_t[SBufferSize]();
    if (!a.SBufferStart) {
      std::printf("Not enough memory for send buffer: port%d\n", port + 1);
      FreeRings(a);
      return 0;
    }
    a.SBuffer_Head = a.SBuffer_Tail = a.SBufferStart;
    a.SBuffer_Max = a.SBufferStart + SBufferSize;
    a.SBuffer_Size = SBufferSize;
    a.SBuffer_Used = a.MaxSBufferUsed = 0;
  }
  a.sendints = SBufferSize ? 1 : 0;
  a.Buffer_Head.store(a.BufferStart);
  a.Buffer_Tail.store(a.BufferStart);
  a.Buffer_Max = a.BufferStart + entries;
  a.Buffer_Used.store(0);
  a.MaxBufferUsed = 0;
  a.Buffer_Size = entries;

  const BaudEntry* rate = nullptr;
  for (const BaudEntry& e : Async_Baud_Table)
    if (e.Baud == BaudRate) rate = &e;
  if (!rate) {
    FreeRings(a);
    return 0;
  }

  uint8_t lcr = 0;
  if (Parity == 'E' || Parity == 'e') lcr = 0x18;
  else if (Parity == 'O' || Parity == 'o') lcr = 0x08;
  // The low two bits are the word length less 5, so 8 data bits, no parity and one stop bit give
  // 0x03.
  lcr |= (WordSize >= 5 && WordSize <= 8) ? static_cast<uint8_t>(WordSize - 5) : 3;
  if (StopBits == 2) lcr |= 0x04;

  intoff();
  if (program) {
    // Bit 7 turns the registers at Base and Base + 1 into the divisor latch; writing lcr without
    // it turns them back.
    outportb(a.Base + 3, lcr | 0x80);
    outportb(a.Base, static_cast<uint8_t>(rate->DLL));
    outportb(a.Base + 1, static_cast<uint8_t>(rate->DLM));
    outportb(a.Base + 3, lcr);
  }
  getvec(a.Irq, &a.Save_Offset, &a.Save_Segment);
  intsetup(a.Irq, kEntries[port]);

  // Bit 7 must be clear here even when the line was not programmed, or the read of Base would
  // fetch the divisor instead of a leftover character.
  outportb(a.Base + 3, inportb(a.Base + 3) & 0x7F);
  (void)inportb(a.Lsr);
  (void)inportb(a.Base);
  // A zero bit lets the IRQ through: vector 0x0C is bit 4, so the mask is ANDed with 0xEF.
  outportb(kPicMask, inportb(kPicMask) & static_cast<uint8_t>(~(1u << (a.Irq - 8))));
  // On a PC, OUT2 gates the UART's interrupt line; without it the handler would not be called.
  outportb(a.Base + 4, 0x0B);  // DTR, RTS, OUT2
  a.ier = a.sendints ? 7 : 5;

  // The FIFOs are tried only where the scratch register holds a value, and kept only if the top
  // two bits of Iir report them working.
  outportb(a.Base + 7, 0x55);
  if (inportb(a.Base + 7) == 0x55) {
    outportb(a.Base + 2, 0xCF);
    if ((inportb(a.Iir) & 0xC0) == 0xC0) outportb(a.Base + 2, 0x87);  // FIFOs, 8-byte trigger
    else outportb(a.Base + 2, 0);
  }

  // Comes last, when ring, vector and mask are ready for the first interrupt.
  outportb(a.Base + 1, a.ier);
  inton();
  a.Open_Flag = 1;
  return 1;
}

void Close(int port, bool dropLines) {
  if (port < 0 || port > 3) return;
  BufferDef& a = Async[port];
  if (!a.Open_Flag) return;
  intoff();
  outportb(kPicMask, inportb(kPicMask) | static_cast<uint8_t>(1u << (a.Irq - 8)));
  a.ier = 0;
  outportb(a.Base + 1, 0);
  // AsyncCloseX leaves DTR and RTS up, so a modem that watches DTR does not hang up.
  if (dropLines) outportb(a.Base + 4, 0);
  inton();
  a.Open_Flag = 0;
  // Freed only after the port's interrupts are off, since the handler writes into the ring.
  FreeRings(a);
  setvec(a.Irq, a.Save_Offset, a.Save_Segment);
}

}  // namespace

void Async_Init() {
  for (int i = 0; i < 4; ++i) {
    BufferDef& a = Async[i];
    a.Base = kPorts[i].base;
    a.Irq = kPorts[i].irq;
    a.Open_Flag = 0;
    a.Buffer_Overflow.store(0);
    a.ier = 0;
    a.Buffer_Max = nullptr;
    a.Buffer_Head.store(nullptr);
    a.Buffer_Tail.store(nullptr);
    a.SBuffer_Max = a.SBuffer_Head = a.SBuffer_Tail = nullptr;
    a.Buffer_Used.store(0);
    a.MaxBufferUsed = 0;
    a.Lsr = a.Base + 5;
    a.Iir = a.Base + 2;
  }
}

int Async_Open(int port, uint16_t BaudRate, char Parity, int WordSize, int StopBits,
               uint16_t BufferSize, uint16_t SBufferSize) {
  return Open(port, BaudRate, Parity, WordSize, StopBits, BufferSize, SBufferSize, true);
}

int AsyncOpenX(int port, uint16_t BaudRate, char Parity, int WordSize, int StopBits,
               uint16_t BufferSize, uint16_t SBufferSize) {
  return Open(port, BaudRate, Parity, WordSize, StopBits, BufferSize, SBufferSize, false);
}

void Async_Close(int port) { Close(port, true); }

void AsyncCloseX(int port) { Close(port, false); }
