// A host byte stream standing behind a COM port: a tty device, a TCP or a unix socket.
// Reads and writes never block for long; the receive side is polled through Fd().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lineplat {

// Speed and format of a line, in the UART's terms: divisor of 115200 and line control bits.
struct LineFormat {
  uint16_t divisor = 48;  // 2400
  uint8_t lcr = 0x03;     // 8 data bits, no parity, 1 stop bit
};

// Modem status bits as the UART's modem status register shows them.
constexpr uint8_t kCts = 0x10, kDsr = 0x20, kRi = 0x40, kDcd = 0x80;

class HostLine {
 public:
  virtual ~HostLine() = default;
  // Descriptor that becomes readable when bytes arrive (or the peer goes away).
  virtual int Fd() const = 0;
  // Up to n bytes without blocking: count read, 0 when none wait, -1 when the peer is gone.
  virtual long Read(uint8_t* buffer, size_t n);
  // Sends one byte; false when it could not be sent within a short time or the line is gone.
  virtual bool Write(uint8_t byte);
  // The format the host line has now; false when the line has none (sockets).
  virtual bool GetFormat(LineFormat& format) { (void)format; return false; }
  virtual void SetFormat(const LineFormat& format) { (void)format; }
  virtual void SetBreak(bool on) { (void)on; }
  // Modem control outputs; false when the host cannot drive them (ptys, sockets).
  virtual bool GetModemLines(bool& dtr, bool& rts) { (void)dtr; (void)rts; return false; }
  virtual void SetModemLines(bool dtr, bool rts) { (void)dtr; (void)rts; }
  // CTS, DSR, RI and DCD as the modem status register's upper four bits.
  virtual uint8_t ModemStatus() { return kCts | kDsr | kDcd; }
};

// Opens a line by name: a device path, "tcp:HOST:PORT" or "unix:PATH". On failure returns
// nullptr and puts the reason in *error.
std::unique_ptr<HostLine> OpenHostLine(const std::string& name, std::string* error);

// Adopts an open descriptor: a tty gets the device treatment, anything else is a stream.
std::unique_ptr<HostLine> AdoptHostLine(int fd);

}  // namespace lineplat
