#include "peeruser.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zdproxy {

namespace {

constexpr int kTimeWait = 0x06;  // a closed socket's remains, listed without its owner

// The table prints an address as 32-bit words in hex, each the word as the machine holds it.
bool ParseAddress(const std::string& hex, int bytes, unsigned char* out) {
  if (static_cast<int>(hex.size()) != bytes * 2) return false;
  for (int w = 0; w < bytes / 4; ++w) {
    std::string word = hex.substr(static_cast<std::size_t>(w) * 8, 8);
    char* end = nullptr;
    unsigned long v = std::strtoul(word.c_str(), &end, 16);
    if (*end != '\0') return false;
    uint32_t value = static_cast<uint32_t>(v);
    std::memcpy(out + w * 4, &value, 4);
  }
  return true;
}

bool ParseEndpoint(const std::string& text, int bytes, unsigned char* address, int* port) {
  std::size_t colon = text.find(':');
  if (colon == std::string::npos || !ParseAddress(text.substr(0, colon), bytes, address)) return false;
  char* end = nullptr;
  *port = static_cast<int>(std::strtol(text.c_str() + colon + 1, &end, 16));
  return *end == '\0';
}

// The address and port of a socket address, an IPv4 one inside IPv6 taken as IPv4.
bool Endpoint(const sockaddr_storage& s, unsigned char* address, int* bytes, int* port) {
  if (s.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(s);
    std::memcpy(address, &a.sin_addr, 4);
    *bytes = 4;
    *port = ntohs(a.sin_port);
    return true;
  }
  if (s.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(s);
    *port = ntohs(a.sin6_port);
    if (IN6_IS_ADDR_V4MAPPED(&a.sin6_addr)) {
      std::memcpy(address, a.sin6_addr.s6_addr + 12, 4);
      *bytes = 4;
    } else {
      std::memcpy(address, &a.sin6_addr, 16);
      *bytes = 16;
    }
    return true;
  }
  return false;
}

}  // namespace

bool FindSocketOwner(const std::string& table, const unsigned char* address, const unsigned char* remote,
                     int addressBytes, int port, int remotePort, uid_t* uid) {
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    // sl local rem st tx:rx tr:when retrnsmt uid ...
    std::istringstream f(line);
    std::string slot, local, rem, st, queues, timer, retransmits;
    long owner = -1;
    if (!(f >> slot >> local >> rem >> st >> queues >> timer >> retransmits >> owner)) continue;
    unsigned char a[16], r[16];
    int p = 0, rp = 0;
    if (!ParseEndpoint(local, addressBytes, a, &p) || !ParseEndpoint(rem, addressBytes, r, &rp)) continue;
    if (p != port || rp != remotePort || std::memcmp(a, address, static_cast<std::size_t>(addressBytes)) != 0 ||
        std::memcmp(r, remote, static_cast<std::size_t>(addressBytes)) != 0)
      continue;
    if (std::strtol(st.c_str(), nullptr, 16) == kTimeWait || owner < 0) continue;
    *uid = static_cast<uid_t>(owner);
    return true;
  }
  return false;
}

bool PeerUser(int fd, uid_t* uid, std::string* why) {
  sockaddr_storage here{}, there{};
  socklen_t hereLen = sizeof here, thereLen = sizeof there;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&here), &hereLen) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&there), &thereLen) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  unsigned char local[16], peer[16];
  int localBytes = 0, peerBytes = 0, localPort = 0, peerPort = 0;
  if (!Endpoint(here, local, &localBytes, &localPort) || !Endpoint(there, peer, &peerBytes, &peerPort) ||
      localBytes != peerBytes) {
    *why = "not a TCP connection";
    return false;
  }
  const char* path = peerBytes == 4 ? "/proc/net/tcp" : "/proc/net/tcp6";
  std::ifstream in(path);
  if (!in) {
    *why = std::string(path) + ": " + std::strerror(errno);
    return false;
  }
  std::stringstream table;
  table << in.rdbuf();
  // The peer's socket: its own end is our remote one.
  if (FindSocketOwner(table.str(), peer, local, peerBytes, peerPort, localPort, uid)) return true;
  *why = std::string("its socket is not listed in ") + path;
  return false;
}

}  // namespace zdproxy
