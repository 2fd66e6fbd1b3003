/*
 * Opens the gateway's TCP listening sockets, non-blocking and closed on exec, and reports the port
 * they got. ListenTcp resolves a given address and keeps the first result that can be bound, while
 * ListenLoopback holds one port on both loopback addresses through two calls of ListenOn. The
 * descriptors returned are the caller's to close.
 */
#include "listener.h"

#include <arpa/inet.h>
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
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    *error = address + ": " + gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  // Tries the resolved addresses in order and stops at the first that listens; a failed bind sets
  // fd back to -1, which lets the loop go on.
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
  // Large enough for either family. The port is read back from the socket because with port 0 the
  // system chose it during bind.
  sockaddr_storage s{};
  socklen_t len = sizeof s;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&s), &len);
  *boundPort = s.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&s)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&s)->sin_port);
  return fd;
}

namespace {

constexpr int kPortTries = 64;  // ports picked on 127.0.0.1 until one is free on ::1 as well

// A listening socket on `a`; -1 with errno set.
int ListenOn(const sockaddr* a, socklen_t length) {
  int fd = ::socket(a->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (a->sa_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  if (::bind(fd, a, length) != 0 || ::listen(fd, 2) != 0) {
    // close may overwrite errno, and ListenLoopback decides by it whether to go on, try again or
    // give up.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

}  // namespace

bool IsLoopbackName(const std::string& address) {
  return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

bool ListenLoopback(int port, std::vector<int>* fds, int* boundPort, std::string* error) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_addr = in6addr_loopback;
  for (int attempt = 0; attempt < kPortTries; ++attempt) {
    v4.sin_port = htons(static_cast<uint16_t>(port));
    const int fd4 = ListenOn(reinterpret_cast<sockaddr*>(&v4), sizeof v4);
    if (fd4 < 0) {
      *error = "127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
      return false;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd4, reinterpret_cast<sockaddr*>(&bound), &length);
    const int taken = ntohs(bound.sin_port);
    v6.sin6_port = htons(static_cast<uint16_t>(taken));
    const int fd6 = ListenOn(reinterpret_cast<sockaddr*>(&v6), sizeof v6);
    // The last two errors mean that there is no IPv6 loopback to claim, so the IPv4 socket is
    // enough.
    if (fd6 >= 0 || errno == EAFNOSUPPORT || errno == EADDRNOTAVAIL) {
      fds->push_back(fd4);
      if (fd6 >= 0) fds->push_back(fd6);
      *boundPort = taken;
      return true;
    }
    const int why = errno;
    ::close(fd4);
    // Someone else has the port on ::1: a port of our own choosing is picked again.
    if (port != 0 || why != EADDRINUSE) {
      *error = "[::1]:" + std::to_string(taken) + ": " + std::strerror(why);
      return false;
    }
  }
  *error = "no port was free on both 127.0.0.1 and ::1";
  // Reached only with port 0, after all 64 rounds met a port in use on ::1.
  return false;
}

}  // namespace zdproxy
