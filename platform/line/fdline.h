// Host lines on one file descriptor: the stream part shared by tty devices and sockets.
#pragma once

#include <atomic>

#include "hostline.h"

namespace lineplat {

class FdLine : public HostLine {
 public:
  FdLine(int fd, bool socket) : fd_(fd), socket_(socket) {}
  ~FdLine() override;
  int Fd() const override { return fd_; }
  long Read(uint8_t* buffer, size_t n) override;
  bool Write(uint8_t byte) override;
  // A stream has its carrier until the other side is gone.
  uint8_t ModemStatus() override { return Gone() ? kCts | kDsr : kCts | kDsr | kDcd; }

 protected:
  bool Gone() const { return gone_.load(std::memory_order_acquire); }

  int fd_;
  bool socket_;
  std::atomic<bool> gone_{false};  // a read found the other side gone
};

std::unique_ptr<HostLine> OpenTtyLine(int fd, std::string* error);
std::unique_ptr<HostLine> OpenSocketLine(const std::string& name, std::string* error);

}  // namespace lineplat
