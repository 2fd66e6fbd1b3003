/*
 * Resolves an address and opens a non-blocking listening TCP socket on the first result that can
 * be bound. The caller owns the returned descriptor and learns the actual port through boundPort.
 */
#include "listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zdproxy {

int ListenTcp(const std::string& address, int port, int* boundPort, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICSERV says the port is digits, so no service name is looked up.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    *error = address + ": " + gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  // Stops at the first socket that listens. A failed bind or listen closes the socket and puts fd
  // back to -1, which lets the next address be tried; *error keeps the latest such failure.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // ::ffff:a.b.c.d takes IPv4 connections, wherever IPv6 sockets are made IPv6-only by default.
    if (a->ai_family == AF_INET6 &&
        IN6_IS_ADDR_V4MAPPED(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)) {
      int zero = 0;
      ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
    }
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 2) != 0) {
      *error = address + ":" + std::to_string(port) + ": " + std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return -1;
  // The port is read back from the socket because a request for port 0 leaves the choice to the
  // system.
  sockaddr_storage s{};
  socklen_t len = sizeof s;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&s), &len);
  *boundPort = s.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&s)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&s)->sin_port);
  return fd;
}

}  // namespace zdproxy
