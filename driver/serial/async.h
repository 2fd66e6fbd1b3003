// The serial layer: an interrupt-driven receiver per COM port with a ring of 16-bit entries
// (character | line status << 8), and polled sending. Ports are numbered 0 to 3.
//
// The ring has one writer, the port's interrupt handler, and one reader, the main program,
// on two threads: head, tail and the counters are atomics. The writer alone moves the head
// and sets Buffer_Overflow; the reader moves the tail, except when the ring is full and the
// writer drops the oldest entry.
#pragma once

#include <atomic>
#include <cstdint>

typedef std::atomic<uint16_t> AsyncEntry;

struct BufferDef {
  AsyncEntry* BufferStart;
  AsyncEntry* Buffer_Max;  // just past the last entry
  std::atomic<AsyncEntry*> Buffer_Head;
  std::atomic<AsyncEntry*> Buffer_Tail;
  std::atomic<uint16_t> Buffer_Used;
  uint16_t Buffer_Size;
  uint16_t MaxBufferUsed;
  uint8_t* SBufferStart;  // transmit ring: never used, the driver sends by polling
  uint8_t* SBuffer_Max;
  uint8_t* SBuffer_Head;
  uint8_t* SBuffer_Tail;
  uint16_t SBuffer_Used;
  uint16_t SBuffer_Size;
  uint16_t MaxSBufferUsed;
  int16_t sendints;
  uint8_t ier;
  uint16_t Base;
  uint16_t Irq;  // interrupt vector: 8 + IRQ line
  uint16_t Lsr;
  uint16_t Iir;
  uint16_t Save_Offset;
  uint16_t Save_Segment;
  uint8_t Open_Flag;
  std::atomic<uint8_t> Buffer_Overflow;
};

extern BufferDef Async[4];

struct BaudEntry {
  uint16_t Baud;
  uint16_t DLL;
  uint16_t DLM;
};
extern const BaudEntry Async_Baud_Table[12];

void Async_Init();
int Async_Open(int port, uint16_t BaudRate, char Parity, int WordSize, int StopBits,
               uint16_t BufferSize, uint16_t SBufferSize);
int AsyncOpenX(int port, uint16_t BaudRate, char Parity, int WordSize, int StopBits,
               uint16_t BufferSize, uint16_t SBufferSize);
void Async_Close(int port);
void AsyncCloseX(int port);
int Async_Receive(int port, char* c);
int Async_Send(int port, char c);
void Async_Isr(int port);

// The interrupt entries of the four ports.
void Async_Int0();
void Async_Int1();
void Async_Int2();
void Async_Int3();

void intsetup(int vector, void (*handler)());
void getvec(int vector, uint16_t* offset, uint16_t* segment);
void setvec(int vector, uint16_t offset, uint16_t segment);
void intoff();
void inton();

uint32_t GetSystemHundreths();
uint16_t DeltaTime(uint32_t start);
