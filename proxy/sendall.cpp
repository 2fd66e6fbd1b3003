/*
 * Loops over partial sends and writes, moving the pointer on by what the kernel took, until no
 * byte is left.
 */
#include "sendall.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace zdproxy {

bool SendAll(int fd, const char* bytes, std::size_t n, int waitMs) {
  while (n > 0) {
    // Without MSG_NOSIGNAL, a peer that has gone would raise SIGPIPE instead of an error return.
    ssize_t w = ::send(fd, bytes, n, MSG_NOSIGNAL);
    if (w > 0) {
      bytes += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      // The wait starts afresh after each partial send, so it bounds a stall, not the whole call.
      if (::poll(&p, 1, waitMs) > 0) continue;
    }
    return false;
  }
  return true;
}

bool WriteAllToFile(int fd, const char* bytes, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, bytes, n);
    if (w > 0) {
      bytes += w;
      n -= static_cast<std::size_t>(w);
    } else if (!(w < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

}  // namespace zdproxy
