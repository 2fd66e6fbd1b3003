// Receive soak: a child process pours a known pattern into the far end of COM1's line as fast
// as the host allows; this process reads the ring through the serial layer and writes every
// byte to a file, then checks the file. Prints bytes lost, CPU time per MB and peak ring use.
//   serial_bench [megabytes] [pty|socket]      (ZDH_UART picks the chip, default 16550a)
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "async.h"
#include "clock.h"
#include "comport.h"
#include "interrupts.h"
#include "modem.h"
#include "zdhinout.h"

namespace {

// Takes bits 13 to 20 of the product, so byte 0 is 0, byte 1 is 187 and byte 2 is 119. Only the
// low 21 bits of i matter, so the pattern repeats after 2097152 bytes.
uint8_t Pattern(uint64_t i) { return static_cast<uint8_t>((i * 2654435761u) >> 13); }

// User plus system time of all threads in this process. RUSAGE_SELF leaves children out, so the
// pouring child's work is not counted.
double CpuSeconds() {
  struct rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Never returns. It leaves through _exit, so the child runs no exit handlers and flushes no stdio
// buffers copied from the parent.
void Pour(int fd, uint64_t total) {
  uint8_t buf[4096];
  uint64_t sent = 0;
  while (sent < total) {
    size_t n = sizeof buf;
    if (total - sent < n) n = static_cast<size_t>(total - sent);
    for (size_t i = 0; i < n; ++i) buf[i] = Pattern(sent + i);
    size_t done = 0;
    // write may take only part of the block; the rest goes out on later turns.
    while (done < n) {
      ssize_t k = write(fd, buf + done, n - done);
      if (k <= 0) _exit(2);
      done += static_cast<size_t>(k);
    }
    sent += n;
  }
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10;
  std::string kind = argc > 2 ? argv[2] : "pty";
  // A megabyte here is 1000000 bytes: the default 10 gives 10000000. Text that is not a number
  // reads as 0.
  const uint64_t total = megabytes * 1000000ull;

  int far = -1;
  if (kind == "pty") {
    far = posix_openpt(O_RDWR | O_NOCTTY);
    if (far < 0 || grantpt(far) || unlockpt(far)) return std::perror("pty"), 1;
    struct termios t{};
    tcgetattr(far, &t);
    // Without raw mode the tty would translate or act on pattern bytes that happen to be control
    // characters.
    cfmakeraw(&t);
    tcsetattr(far, TCSANOW, &t);
    // Must be set before InitModem, so that the port opens this pty.
    setenv("ZDH_COM1", ptsname(far), 1);
  } else {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv)) return std::perror("socketpair"), 1;
    far = sv[0];
    pcplat::Com(1).Attach(lineplat::AdoptHostLine(sv[1]));
  }
  Port = 1;
  Baud = 0;
  InitModem();

  char path[] = "/tmp/zdbench.XXXXXX";
  int outFd = mkstemp(path);
  std::FILE* out = fdopen(outFd, "w+b");

  double cpu0 = CpuSeconds();
  uint64_t irq0 = pcplat::InterruptsDelivered();
  auto t0 = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) Pour(far, total);

  uint64_t received = 0;
  auto lastByte = std::chrono::steady_clock::now();
  bool childDone = false;
  while (received < total) {
    char c;
    // Any nonzero status counts as a byte, including the mark the ring leaves after an overflow.
    if (Async_Receive(0, &c)) {
      std::fputc(static_cast<unsigned char>(c), out);
      ++received;
      if ((received & 0xFFF) == 0) lastByte = std::chrono::steady_clock::now();
      continue;
    }
    // Once the child is reaped it must not be waited for again, hence the flag. Its exit alone
    // does not end the loop, since bytes may still be on their way.
    if (!childDone && waitpid(child, nullptr, WNOHANG) == child) childDone = true;
    if (childDone && std::chrono::steady_clock::now() - lastByte > std::chrono::seconds(3)) break;
    // Nothing waiting: an idle pause until the next interrupt, as the driver's waits take.
    IdleWait(10);
  }
  // Flushed before the clocks are read, so the file writing is part of the measured time.
  std::fflush(out);
  auto t1 = std::chrono::steady_clock::now();
  double cpu = CpuSeconds() - cpu0;
  uint64_t irqs = pcplat::InterruptsDelivered() - irq0;
  if (!childDone) waitpid(child, nullptr, 0);
  uint16_t peak = Async[0].MaxBufferUsed;
  int overflow = Async[0].Buffer_Overflow.load();
  CloseModem();

  // Check the file against the pattern.
  std::rewind(out);
  // Compared by position, so one lost byte shifts all that follow and can make many count as
  // wrong.
  uint64_t i = 0, wrong = 0;
  for (int b; (b = std::fgetc(out)) != EOF; ++i)
    if (static_cast<uint8_t>(b) != Pattern(i)) ++wrong;
  std::fclose(out);
  unlink(path);

  double secs = std::chrono::duration<double>(t1 - t0).count();
  double mb = static_cast<double>(received) / 1e6;
  const char* uart = std::getenv("ZDH_UART");
  std::printf("\nreceive soak over %s, UART %s\n", kind.c_str(), uart ? uart : "16550a");
  std::printf("  sent           %llu bytes\n", static_cast<unsigned long long>(total));
  std::printf("  received       %llu bytes in %.2f s (%.2f MB/s)\n",
              static_cast<unsigned long long>(received), secs, mb / secs);
  std::printf("  bytes lost     %llu (ring overflow flag %d, wrong bytes in file %llu)\n",
              static_cast<unsigned long long>(total - received), overflow,
              static_cast<unsigned long long>(wrong));
  std::printf("  CPU time       %.3f s, %.1f ms per MB (reader, line and interrupt threads)\n", cpu,
              mb > 0 ? cpu * 1000 / mb : 0.0);
  std::printf("  interrupts     %llu (%.1f bytes each)\n", static_cast<unsigned long long>(irqs),
              irqs ? static_cast<double>(received) / static_cast<double>(irqs) : 0.0);
  // The ring holds one entry less than its size, so a full one shows 31999.
  std::printf("  peak ring use  %u of %u entries\n", peak, 32000u);
  close(far);
  return (total == received && wrong == 0) ? 0 : 1;
}
