// Host lines on one file descriptor: the stream part shared by tty devices and sockets.
#pragma once

#include "hostline.h"

namespace lineplat {

class FdLine : public HostLine {
 public:
  FdLine(int fd, bool socket) : fd_(fd), socket_(socket) {}
  ~FdLine() override;
  int Fd() const override { return fd_; }
  long Read(uint8_t* buffer, size_t n) override;
  bool Write(uint8_t byte) override;

 protected:
  int fd_;
  bool socket_;
};

std::unique_ptr<HostLine> OpenTtyLine(int fd, std::string* error);
std::unique_ptr<HostLine> OpenSocketLine(const std::string& name, std::string* error);

}  // namespace lineplat
