// Host lines over stream sockets: "tcp:HOST:PORT" and "unix:PATH".
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fdline.h"

namespace lineplat {
namespace {

int ConnectTcp(const std::string& address, std::string* error) {
  // The last colon parts host from port, so an IPv6 address keeps its own: "[::1]:23" gives
  // "[::1]" and "23", and the brackets come off below because getaddrinfo wants the bare address.
  size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) {
    if (error) *error = "tcp:" + address + ": expected tcp:HOST:PORT";
    return -1;
  }
  std::string host = address.substr(0, colon), port = address.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  struct addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* found = nullptr;
  int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0) {
    if (error) *error = "tcp:" + address + ": " + gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  int lastErr = 0;
  // Addresses are tried in turn until one connects. A failed socket is closed and fd goes back to
  // -1, so after the loop fd is not negative only when connected.
  for (struct addrinfo* a = found; a; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
    lastErr = errno;
    close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  if (fd < 0) {
    if (error) *error = "tcp:" + address + ": " + std::strerror(lastErr);
    return -1;
  }
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // keystrokes go out one by one
  return fd;
}

int ConnectUnix(const std::string& path, std::string* error) {
  struct sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The array must also hold the closing zero that memcpy brings along, so a path of exactly its
  // size is refused.
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    if (error) *error = "unix:" + path + ": bad socket path";
    return -1;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<struct sockaddr*>(&addr), sizeof addr) != 0) {
    if (error) *error = "unix:" + path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<HostLine> OpenSocketLine(const std::string& name, std::string* error) {
  // Whatever does not begin with "tcp:" loses five characters as a unix name, so the caller checks
  // the prefix first, as OpenHostLine does.
  int fd = name.rfind("tcp:", 0) == 0 ? ConnectTcp(name.substr(4), error)
                                      : ConnectUnix(name.substr(5), error);
  if (fd < 0) return nullptr;
  // Set only after connecting, so that connect waits for its outcome; from here FdLine::Read needs
  // it to return 0 when no bytes wait.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return std::make_unique<FdLine>(fd, true);
}

}  // namespace lineplat
