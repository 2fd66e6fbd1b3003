// A COM port of the PC: its UART and the host line behind it, with the receiver thread that
// carries bytes from the line into the UART. The line is named by ZDH_COM1..ZDH_COM4
// (default /dev/ttyS0..3) and opened at the port's first use; a line that cannot be opened
// leaves a port without a UART. ZDH_UART picks the chip kind (default 16550a).
//
// The wire is never faster than the UART is read, so bytes are lost only where the driver's
// own ring loses them. While the program's handler empties the receiver, the host's bytes are
// read in whole chunks and the interrupts they raise are delivered by the thread that read
// them; while nobody empties it, only what the receiver holding register or FIFO has room for
// is taken from the host.
//
// Who reads: once the program waits for input (an idle wait), its own waits watch the line and
// take its bytes in, as the PC's processor serves an interrupt while the program halts; a
// pause of the program leaves them in the host until it ends or has lasted long. A program
// that has not looked at the line for a while (busy elsewhere) hands it to the receiver thread,
// which reads it as it comes and wakes the program once a chunk, until the program waits for
// input again.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clock.h"
#include "hostline.h"
#include "iobus.h"
#include "uart.h"

namespace pcplat {

class ComPort : public PortDevice, private dosplat::WaitWork {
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
  // Of those, the reads the program's own waits made.
  uint64_t ReadsInWaits() const { return waitReads_.load(std::memory_order_relaxed); }

 private:
  enum Watcher : int { kLineThread, kProgram };

  void EnsureAttached();
  void AttachLocked(std::unique_ptr<lineplat::HostLine> line);
  void DetachLocked();
  void Receive();
  // The program's waits (dosplat::WaitWork).
  int WatchFd(bool idle) override;
  void Watching(bool on) override;
  bool Work(bool idle) override;
  void Look() override;
  void TakeBack();
  // With serve_ held: characters into the receiver, the handler emptying it whenever it asks
  // for service; how many went in (fewer when nobody empties it and this thread may not wait).
  size_t FeedLocked(const uint8_t* bytes, size_t n, bool mayWait, bool& ran);
  bool FeedCarryLocked(bool mayWait, bool& ran);  // true when nothing is carried over
  long TakeLocked(size_t want, bool mayWait, bool& ran);  // one read of the host, fed
  void QuietLocked(bool& ran);  // the host has nothing more: the FIFO's character time-out
  void DrainWake();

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
  std::atomic<int> lineFd_{-1};
  std::atomic<int> watcher_{kLineThread};
  std::atomic<bool> watching_{false};  // a wait of the program watches the line now
  std::atomic<int64_t> lastLook_{0};   // when the program last looked at the line (ms)
  // Held while the host's characters go into the chip, by whichever thread takes them.
  std::mutex serve_;
  uint8_t chunk_[4096];
  std::vector<uint8_t> carry_;  // read from the host, not yet taken by the receiver
  std::atomic<bool> lineOpen_{true};
  std::atomic<bool> emptied_{false};  // the handler emptied the receiver as it filled
  // The characters the handler took since the program was last idle, and the program's idle
  // waits before them.
  std::atomic<size_t> handed_{0};
  uint64_t idleBefore_ = 0;
  std::atomic<uint64_t> fromHost_{0};
  std::atomic<uint64_t> reads_{0};
  std::atomic<uint64_t> waitReads_{0};
};

// COM1..COM4 (number 1 to 4).
ComPort& Com(int number);

// Maps the board's devices (interrupt controller, COM ports) onto the I/O bus; once.
void InstallBoard();

}  // namespace pcplat
