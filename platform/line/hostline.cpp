// Opening a host line by name, and the byte stream over a descriptor.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fdline.h"

namespace lineplat {

long HostLine::Read(uint8_t*, size_t) { return -1; }
bool HostLine::Write(uint8_t) { return false; }

FdLine::~FdLine() {
  if (fd_ >= 0) close(fd_);
}

long FdLine::Read(uint8_t* buffer, size_t n) {
  for (;;) {
    ssize_t got = read(fd_, buffer, n);
    if (got > 0) return static_cast<long>(got);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    gone_.store(true, std::memory_order_release);
    return -1;  // end of stream, or the other side hung up (EIO on a pty)
  }
}

bool FdLine::Write(uint8_t byte) {
  for (int tries = 0; tries < 2; ++tries) {
    ssize_t put = socket_ ? send(fd_, &byte, 1, MSG_NOSIGNAL) : write(fd_, &byte, 1);
    if (put == 1) return true;
    if (put < 0 && errno == EINTR) {
      --tries;
      continue;
    }
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 250);  // the host is slow to drain: give it a moment, then drop the byte
      continue;
    }
    return false;
  }
  return false;
}

std::unique_ptr<HostLine> OpenHostLine(const std::string& name, std::string* error) {
  if (name.rfind("tcp:", 0) == 0 || name.rfind("unix:", 0) == 0) return OpenSocketLine(name, error);
  int fd = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = name + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!isatty(fd)) {
    if (error) *error = name + ": not a terminal device";
    close(fd);
    return nullptr;
  }
  return OpenTtyLine(fd, error);
}

std::unique_ptr<HostLine> AdoptHostLine(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  if (isatty(fd)) return OpenTtyLine(fd, nullptr);
  return std::make_unique<FdLine>(fd, true);
}

}  // namespace lineplat
